#pragma once

#include <span>
#include <string>

#include "page/page_memory.h"

namespace quorvel {

// The RGB values of the 16 colours, in the order of the colour indices.
inline constexpr std::array<std::uint32_t, 16> PaletteRgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Writes pixels (row by row, width x height) as a PNG with the 16-entry palette; throws
// FatalError on failure.
void writePalettePng(const std::string& path, int width, int height,
                     std::span<const Colour> pixels);

// Writes a page as a 640 x 350 PNG.
void writePagePng(const std::string& path, std::span<const Colour, PageBytes> page);

}  // namespace quorvel
