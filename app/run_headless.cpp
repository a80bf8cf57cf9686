/*
 * Merges the script and the command line into the options of a headless machine, then runs the
 * program on it. A script that fails to load ends the run with status 2 before any machine is
 * built.
 */
#include "app/run_headless.h"

#include "app/error_line.h"
#include "app/run_program.h"
#include "backends/headless/headless_machine.h"
#include "machine/drawing_command_system.h"
#include "machine/executable_location.h"
#include "services/start_time.h"

namespace quorvel {

int runHeadless(const CommandLine& commandLine) {
    headless::HeadlessOptions options;
    try {
        options.script = scripts::loadScript(commandLine.scriptPath);
    } catch (const scripts::ScriptError& error) {
        printErrorLine(error.message);
        return 2;
    }
    // The command line wins over a time of day recorded in the script.
    options.startSeconds = commandLine.startSeconds.value_or(
        options.script.startSeconds.value_or(DefaultStartSeconds));
    options.printerPath = commandLine.printerPath;
    options.tonesPath = commandLine.tonesPath;
    options.toolsDirectory = drawingCommandsDirectory();
    return reportingFailures([&] {
        // Checked before the options are moved into the machine.
        requireDrawingCommands(options.toolsDirectory);
        headless::HeadlessMachine machine(std::move(options));
        return runProgram(machine.platform());
    });
}

}  // namespace quorvel
