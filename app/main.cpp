/*
 * Reads the command line and picks what to run. A bad one gives its reason and the usage on
 * standard error with status 2, help and version go to standard output, and a game returns its own
 * status.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/command_line.h"
#include "app/run_desktop.h"
#include "app/run_headless.h"

namespace {

// Ctrl+C and a polite kill end the game at once, as Ctrl+Break does, with status 0.
void endAtOnce(int) {
    // Unlike exit, _exit may be called in a signal handler; it flushes no stdio buffers and runs
    // no destructors.
    _exit(0);
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    installSignalHandlers();
    quorvel::CommandLine commandLine;
    try {
        commandLine = quorvel::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const quorvel::CommandLineError& error) {
        std::fprintf(stderr, "quorvel: %s\n%s", error.message.c_str(), quorvel::usageText());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(quorvel::usageText(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("quorvel %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (commandLine.headless)
        return quorvel::runHeadless(commandLine);
    return quorvel::runDesktop(commandLine);
}
