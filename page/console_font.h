#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

constexpr int ConsoleCellWidth = 8;
constexpr int ConsoleCellHeight = 14;

// One 8 x 14 character shape: a byte per row from the top, the most significant bit the
// leftmost pixel.
using ConsoleGlyph = std::array<std::uint8_t, ConsoleCellHeight>;

// The shape of a printable ASCII character (32 to 126); every other code gives a blank cell.
const ConsoleGlyph& consoleGlyph(unsigned char code);

}  // namespace quorvel
