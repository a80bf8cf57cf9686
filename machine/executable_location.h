#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvel {

// The game's own drawing commands, which it runs only from their folder.
inline constexpr std::array<std::string_view, 2> DrawingCommandNames{"STAND", "CLIPS"};

// Where the game's own drawing commands live: libexec/quorvel beside the bin folder that holds
// the running program, in an installed copy and in the build tree alike. Empty when the running
// program cannot be found.
std::string drawingCommandsDirectory();

}  // namespace quorvel
