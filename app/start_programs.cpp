/*
 * Replaces the running process with a sibling program, handing on the same arguments. On success
 * nothing here returns, so any return is a failure with status 1.
 */
#include "app/start_programs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_line.h"
#include "machine/executable_location.h"

namespace quorvel {

namespace {

int becomeProgram(std::string_view name, std::string_view what, const CommandLine& commandLine) {
    const std::string program = drawingCommandsDirectory() + "/" + std::string(name);
    std::vector<std::string> words{"quorvel"};
    words.insert(words.end(), commandLine.arguments.begin(), commandLine.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or grow before execv.
    for (std::string& word : words)
        argv.push_back(word.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Saved at once, since building the message could overwrite errno.
    const int error = errno;
    printErrorLine("quorvel: cannot start the " + std::string(what) + " program " + program + ": " +
                   std::strerror(error));
    return 1;
}

}  // namespace

int startWindowProgram(const CommandLine& commandLine) {
    return becomeProgram("quorvel-window", "window", commandLine);
}

int startExportProgram(const CommandLine& commandLine) {
    return becomeProgram("quorvel-export", "export", commandLine);
}

}  // namespace quorvel
