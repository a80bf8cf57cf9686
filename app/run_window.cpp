#include "app/run_window.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "app/error_line.h"
#include "app/run_program.h"
#include "backends/desktop/desktop_machine.h"
#include "backends/desktop/quit_signals.h"
#include "backends/desktop/remembered_window.h"
#include "backends/desktop/replay_title.h"
#include "backends/desktop/sdl_video.h"
#include "backends/desktop/time_of_day.h"
#include "machine/drawing_command_system.h"
#include "machine/executable_location.h"
#include "recording/recording_source.h"

namespace quorvel {

namespace {

// The window program lives beside the drawing commands.
std::string ownDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? drawingCommandsDirectory() : self.parent_path().string();
}

// Forgets what to do when the display goes away once the machine it would ask is gone.
struct DisplayLossHandled {
    ~DisplayLossHandled() { desktop::whenDisplayGoesAway({}); }
};

}  // namespace

int runWindow(const CommandLine& commandLine) {
    desktop::DesktopOptions options;
    // A recording that cannot be watched is said before any window opens.
    if (!commandLine.replaySource.empty()) {
        try {
            options.replay = loadRecordingSource(commandLine.replaySource);
        } catch (const recording::RecordingError& error) {
            printErrorLine("quorvel: " + error.message);
            return 2;
        }
    }
    options.display.scale = commandLine.scale;
    options.display.squarePixels = commandLine.squarePixels;
    options.printerPath = commandLine.printerPath;
    options.recordPath = commandLine.recordPath;
    desktop::QuitSignals quitSignals;
    // The command line wins over what the window remembers from the last run. A file that
    // cannot be used is said once, and the game starts as on its first run.
    const std::string preferencesFile = desktop::preferencesPath();
    std::string problem;
    const desktop::DesktopPreferences remembered =
        desktop::loadPreferences(preferencesFile, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "quorvel: ignoring %s: %s\n", preferencesFile.c_str(),
                     problem.c_str());
    }
    options.display.fullscreen = commandLine.fullscreen;
    desktop::useRememberedWindow(options, remembered);
    options.volume = commandLine.volume.value_or(remembered.volume.value_or(100));
    // A volume on the command line is kept for the next runs too, and never without a word.
    const desktop::KeptVolume volume = desktop::volumeToKeep(commandLine.volume, remembered.volume);
    options.focusPause = commandLine.focusPause;
    options.toolsDirectory = ownDirectory();
    options.startTick = options.replay ? options.replay->startTick : desktop::tickOfDayNow();
    return reportingFailures([&] {
        // Before any window opens: without its drawing commands the game cannot start.
        requireDrawingCommands(options.toolsDirectory);
        std::unique_ptr<desktop::DesktopMachine> machine;
        quitSignals.quitThroughWindow();
        try {
            machine = std::make_unique<desktop::DesktopMachine>(options);
        } catch (const desktop::NoDisplay& failure) {
            std::fprintf(stderr,
                         "quorvel: %s; run it with --headless --script FILE to play without a "
                         "window\n",
                         failure.reason.c_str());
            return 1;
        }
        // The window is open: only now does a recording take the place of an older one.
        if (machine->recorder)
            machine->recorder->begin();
        const DisplayLossHandled handled;
        desktop::whenDisplayGoesAway([&] {
            desktop::savePreferences(preferencesFile,
                                     desktop::preferencesToKeep(*machine, volume.volume));
        });
        if (!volume.notice.empty())
            std::printf("%s\n", volume.notice.c_str());
        if (machine->core.replay)
            std::printf("%s\n", desktop::replayNotice().c_str());
        std::fflush(stdout);
        // A recording whose game leaves the program stops on its last picture instead.
        std::function<void()> beforeOwnEnd;
        if (machine->core.replay)
            beforeOwnEnd = [&] { machine->core.replay->programEnded(); };
        // A signal while the window was opening may have come before SDL could take its quit.
        const int status =
            quitSignals.quitAsked() ? 0 : runProgram(machine->platform(), beforeOwnEnd);
        quitSignals.ending();
        machine->display.noteFrame();
        desktop::savePreferences(preferencesFile,
                                 desktop::preferencesToKeep(*machine, volume.volume));
        // A signal ends the program as promptly as it always has, now that nothing is left to
        // write: closing the window and the sound device, and the libraries' own teardown, are
        // left to the system, as after any other signal.
        if (quitSignals.quitAsked())
            _exit(status);
        return status;
    });
}

}  // namespace quorvel
