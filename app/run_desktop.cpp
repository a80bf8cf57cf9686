#include "app/run_desktop.h"

#include <cstdio>

#include "app/run_program.h"
#include "platform/desktop/desktop_machine.h"
#include "platform/executable_location.h"

namespace quorvel {

int runDesktop(const CommandLine& commandLine) {
    desktop::DesktopOptions options;
    options.display.scale = commandLine.scale;
    options.display.squarePixels = commandLine.squarePixels;
    options.display.fullscreen = commandLine.fullscreen;
    options.printerPath = commandLine.printerPath;
    options.recordPath = commandLine.recordPath;
    options.toolsDirectory = drawingCommandsDirectory();
    options.startTick = desktop::tickOfDayNow();
    return reportingFailures([&] {
        // Before any window opens: without its drawing commands the game cannot start.
        requireDrawingCommands(options.toolsDirectory);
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
        // The window goes on answering while a drawing command runs, so closing it or Ctrl+C
        // ends the program even then.
        machine->posixRunner.setWhileWaiting([&] { machine->events.handlePendingEvents(); });
        const int status = runProgram(machine->platform());
        if (machine->recorder && !machine->events.endedByPlayer())
            machine->recorder->finishAtOwnEnd();
        return status;
    });
}

}  // namespace quorvel
