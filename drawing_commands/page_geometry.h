#pragma once

#include <cstddef>

namespace quorvel::drawing_commands {

// The hidden page the commands draw on: one palette index per byte, row by row from the
// top-left pixel.
constexpr int PageWidth = 640;
constexpr int PageHeight = 350;
constexpr std::size_t PageBytes = static_cast<std::size_t>(PageWidth) * PageHeight;

// Names the page file.
constexpr const char* PageVariable = "QUORVEL_PAGE";

}  // namespace quorvel::drawing_commands
