#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/error_line.h"
#include "app/run_desktop.h"
#include "machine/executable_location.h"

namespace quorvel {

// The window is a program of its own beside the drawing commands, and this one becomes it: so a
// headless run never loads the display and sound libraries (SDL and the fifty-odd libraries it
// brings) that only the window uses. The command line, already checked here, goes on as it is.
int runDesktop(const CommandLine& commandLine) {
    const std::string program = drawingCommandsDirectory() + "/quorvel-window";
    std::vector<std::string> words{"quorvel"};
    words.insert(words.end(), commandLine.arguments.begin(), commandLine.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    const int error = errno;
    printErrorLine("quorvel: cannot start the window program " + program + ": " +
                   std::strerror(error));
    return 1;
}

}  // namespace quorvel
