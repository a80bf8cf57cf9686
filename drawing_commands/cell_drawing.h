#pragma once

#include <cstdint>
#include <span>

#include "drawing_commands/options.h"
#include "drawing_commands/page_geometry.h"

namespace quorvel::drawing_commands {

// The page a command draws on: one palette index per byte, row by row from the top-left pixel.
using PagePixels = std::span<std::uint8_t, PageBytes>;

// The character of the options in the cell at the page's top-left corner: its master shape
// scaled to the cell, strokes in the foreground colour and every other pixel of the cell in the
// background colour. Nothing beside the cell is touched.
void drawStandCell(const StandOptions& options, PagePixels page);

// The digit picture of the options in the 25 x 25 cell at the page's top-left corner.
void drawClipsCell(const ClipsOptions& options, PagePixels page);

}  // namespace quorvel::drawing_commands
