/*
 * Runs the game in a desktop window. The command line, the remembered preferences and the time of
 * day are first merged into one set of options; the machine built from them then runs the program,
 * and the preferences are saved afterwards.
 */
#include "app/run_desktop.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/run_program.h"
#include "platform/desktop/desktop_machine.h"
#include "platform/desktop/remembered_window.h"
#include "platform/desktop/time_of_day.h"
#include "platform/executable_location.h"

namespace quorvel {

namespace {

// The window program lives beside the drawing commands.
std::string ownDirectory() {
    // With an error_code, read_symlink does not throw; if the link cannot be read, the drawing
    // commands' directory is used instead.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? drawingCommandsDirectory() : self.parent_path().string();
}

}  // namespace

int runDesktop(const CommandLine& commandLine) {
    desktop::DesktopOptions options;
    options.display.scale = commandLine.scale;
    options.display.squarePixels = commandLine.squarePixels;
    options.printerPath = commandLine.printerPath;
    options.recordPath = commandLine.recordPath;
    // The command line wins over what the window remembers from the last run.
    const std::string preferencesFile = desktop::preferencesPath();
    const desktop::DesktopPreferences remembered = desktop::loadPreferences(preferencesFile);
    options.display.fullscreen = commandLine.fullscreen;
    desktop::useRememberedWindow(options, remembered);
    // With 70 remembered, "--volume 30" gives 30 and no option gives 70; with neither it is 100.
    options.volume = commandLine.volume.value_or(remembered.volume.value_or(100));
    options.focusPause = commandLine.focusPause;
    options.toolsDirectory = ownDirectory();
    options.startTick = desktop::tickOfDayNow();
    return reportingFailures([&] {
        // Before any window opens: without its drawing commands the game cannot start.
        requireDrawingCommands(options.toolsDirectory);
        // Declared outside the try so that it outlives it. Only a missing display is handled here,
        // with advice to run headless.
        std::unique_ptr<desktop::DesktopMachine> machine;
        try {
            machine = std::make_unique<desktop::DesktopMachine>(options);
        } catch (const desktop::NoDisplay& failure) {
            std::fprintf(stderr,
                         "quorvel: %s; run it with --headless --script FILE to play without a "
                         "window\n",
                         failure.reason.c_str());
            return 1;
        }
        const int status = runProgram(machine->platform());
        // Reads from the live machine, so it has to come before the end of this block destroys it.
        desktop::savePreferences(preferencesFile, desktop::preferencesToKeep(*machine, options));
        if (machine->recorder && !machine->events.endedByPlayer())
            machine->recorder->finishAtOwnEnd();
        return status;
    });
}

}  // namespace quorvel
