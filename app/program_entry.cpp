#include "app/program_entry.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/error_line.h"
#include "app/run_headless.h"
#include "app/run_share.h"
#include "machine/drawing_command_system.h"

namespace {

// Ctrl+C, a polite kill and a hang-up end the game at once, as Ctrl+Break does, with status 0. A
// drawing command running at that moment leads a process group of its own, which no terminal
// signal reaches, so it is ended here. The window program takes these signals over once its
// window is open, to end as closing the window does (see QuitSignals).
void endAtOnce(int) {
    quorvel::endRunningCommand();
    _exit(0);
}

// Out of memory anywhere is one line and status 1, never an abort: this runs inside whichever
// allocation failed, also where no exception could pass.
void outOfMemory() {
    quorvel::endRunningCommand();
    constexpr std::string_view message = "quorvel: out of memory\n";
    if (write(STDERR_FILENO, message.data(), message.size()) < 0) {
        // Nothing is left to report it to.
    }
    _exit(1);
}

void installHandlers() {
    struct sigaction action {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A reader that goes away (the printer or a log is a FIFO) is then a failed write that is
    // reported, not a silent death. Drawing commands get the default back.
    std::signal(SIGPIPE, SIG_IGN);
    std::set_new_handler(outOfMemory);
}

// Writes the text on standard output; a write that fails is reported and gives status 1.
int printOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quorvel: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

namespace quorvel {

int runCommandLine(int argc, char** argv, const ProgramEntries& entries) {
    installHandlers();
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandLineError& error) {
        // One line naming the option, its control bytes made printable.
        std::string line = commandLineErrorText(error);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        printErrorLine(line);
        return 2;
    }
    if (commandLine.help)
        return printOut(usageText());
    if (commandLine.version)
        return printOut(std::string("quorvel ") + QUORVEL_VERSION + "\n");
    if (!commandLine.shareSource.empty())
        return runShare(commandLine);
    if (!commandLine.exportPaths.empty())
        return entries.exportReplay(commandLine);
    if (commandLine.headless)
        return runHeadless(commandLine);
    return entries.window(commandLine);
}

}  // namespace quorvel
