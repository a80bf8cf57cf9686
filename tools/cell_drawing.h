#pragma once

#include <cstdint>
#include <vector>

#include "tools/options.h"

namespace quorvel::tools {

// A rectangle of palette indices, row by row from its top-left pixel.
struct Cell {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The character of the options in their cell: its master shape scaled to the cell, strokes in
// the foreground colour and every other pixel in the background colour.
Cell drawStandCell(const StandOptions& options);

// The digit picture of the options in its 25 x 25 cell.
Cell drawClipsCell(const ClipsOptions& options);

}  // namespace quorvel::tools
