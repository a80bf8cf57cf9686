#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/error_line.h"
#include "app/run_export.h"
#include "machine/executable_location.h"

namespace quorvel {

// Exporting is a program of its own beside the drawing commands, and this one becomes it, as it
// becomes the window program: loading giflib, libsndfile and the seven codec libraries libsndfile
// brings takes about a millisecond, a tenth of every other run's start-up. The command line,
// already checked here, goes on as it is.
int runExport(const CommandLine& commandLine) {
    const std::string program = drawingCommandsDirectory() + "/quorvel-export";
    std::vector<std::string> words{"quorvel"};
    words.insert(words.end(), commandLine.arguments.begin(), commandLine.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    const int error = errno;
    printErrorLine("quorvel: cannot start the export program " + program + ": " +
                   std::strerror(error));
    return 1;
}

}  // namespace quorvel
