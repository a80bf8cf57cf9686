#include "drawing_commands/cell_drawing.h"

#include <cstddef>

#include "drawing_commands/digit_pictures.h"
#include "drawing_commands/stand_font.h"

namespace quorvel::drawing_commands {
namespace {

// The master pixel that covers the centre of cell pixel `index`, so a cell of the master's own
// size is the master itself and larger ones repeat its pixels as evenly as they can.
int masterIndex(int index, int cellSize) {
    return (2 * index + 1) * MasterSize / (2 * cellSize);
}

std::uint8_t* rowStart(PagePixels page, int y) {
    return page.data() + static_cast<std::size_t>(y) * PageWidth;
}

}  // namespace

void drawStandCell(const StandOptions& options, PagePixels page) {
    const ShapeRows& shape = ShapeTable[static_cast<std::size_t>(options.characterCode)];
    const auto ink = static_cast<std::uint8_t>(options.foreground);
    const auto paper = static_cast<std::uint8_t>(options.background);
    for (int y = 0; y < options.height; ++y) {
        const unsigned row = shape[static_cast<std::size_t>(masterIndex(y, options.height))];
        std::uint8_t* out = rowStart(page, y);
        for (int x = 0; x < options.width; ++x)
            out[x] = (row >> masterIndex(x, options.width)) & 1u ? ink : paper;
    }
}

void drawClipsCell(const ClipsOptions& options, PagePixels page) {
    const std::string_view picture = DigitPictures[static_cast<std::size_t>(options.digit)];
    const auto ink = static_cast<std::uint8_t>(options.foreground);
    const auto paper = static_cast<std::uint8_t>(options.background);
    for (int y = 0; y < PictureSize; ++y) {
        std::uint8_t* out = rowStart(page, y);
        for (int x = 0; x < PictureSize; ++x)
            out[x] = picture[static_cast<std::size_t>(y * PictureSize + x)] == '#' ? ink : paper;
    }
}

}  // namespace quorvel::drawing_commands
