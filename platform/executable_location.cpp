/*
 * Derives the drawing commands' folder from the running executable's own path, and reports the
 * first command that cannot be run as a FatalError.
 */
#include "platform/executable_location.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/program_end.h"

namespace quorvel {

std::string drawingCommandsDirectory() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // For /opt/game/bin/play the two parent steps leave /opt/game, and the result is
    // /opt/game/libexec/quorvel.
    return (self.parent_path().parent_path() / "libexec" / "quorvel").string();
}

// An empty directory is refused before the loop, since paths built from it would point at the
// root, as /STAND.
void requireDrawingCommands([[maybe_unused]] const std::string& directory) {
    // Where the drawing commands run in-process they are part of the program itself.
#ifndef QUORVEL_IN_PROCESS_COMMANDS
    if (directory.empty())
        throw FatalError("cannot find the drawing commands: the program's own folder is unknown");
    for (std::string_view name : DrawingCommandNames) {
        const std::string path = directory + "/" + std::string(name);
        if (access(path.c_str(), X_OK) != 0) {
            throw FatalError("cannot run the drawing commands in " + directory + ": " +
                             std::string(name) + ": " + std::strerror(errno));
        }
    }
#endif
}

}  // namespace quorvel
