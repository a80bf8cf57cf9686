#pragma once

#include <string>

namespace quorvel {

// Where the game's own drawing commands live: libexec/quorvel beside the bin folder that holds
// the running program, in an installed copy and in the build tree alike.
std::string drawingCommandsDirectory();

}  // namespace quorvel
