/*
 * Supplies the runner that starts drawing commands as separate programs, and checks that their
 * folder holds each of them in executable form.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/drawing_command_system.h"
#include "machine/executable_location.h"
#include "posix/posix_command_runner.h"
#include "services/program_end.h"

namespace quorvel {

std::unique_ptr<CommandRunner> makeDrawingCommandRunner(PageScreen& screen, PageMemory& memory,
                                                        const std::string& directory) {
    return std::make_unique<PosixCommandRunner>(screen, memory, directory);
}

void requireDrawingCommands(const std::string& directory) {
    // An empty folder would turn the paths below into names in the root directory.
    if (directory.empty())
        throw FatalError("cannot find the drawing commands: the program's own folder is unknown");
    for (std::string_view name : DrawingCommandNames) {
        const std::string path = directory + "/" + std::string(name);
        // The first command that fails ends the check, so the message names that one alone.
        if (access(path.c_str(), X_OK) != 0) {
            throw FatalError("cannot run the drawing commands in " + directory + ": " +
                             std::string(name) + ": " + std::strerror(errno));
        }
    }
}

}  // namespace quorvel
