#pragma once

#include <span>
#include <string>

#include "page/page_memory.h"
#include "page/palette.h"

namespace quorvel {

// Writes pixels (row by row, width x height) as a PNG with the pages' 16-colour palette
// (page/palette.h); throws FatalError on failure.
void writePalettePng(const std::string& path, int width, int height,
                     std::span<const Colour> pixels);

// Writes a page as a 640 x 350 PNG.
void writePagePng(const std::string& path, std::span<const Colour, PageBytes> page);

}  // namespace quorvel
