#include "tools/cell_drawing.h"

#include <cstddef>

#include "tools/digit_pictures.h"
#include "tools/stand_font.h"

namespace quorvel::tools {
namespace {

// The master pixel that covers the centre of cell pixel `index`, so a cell of the master's own
// size is the master itself and larger ones repeat its pixels as evenly as they can.
int masterIndex(int index, int cellSize) {
    return (2 * index + 1) * MasterSize / (2 * cellSize);
}

}  // namespace

Cell drawStandCell(const StandOptions& options) {
    Cell cell{options.width, options.height, {}};
    cell.pixels.resize(static_cast<std::size_t>(cell.width) *
                       static_cast<std::size_t>(cell.height));
    const ShapeRows& shape = ShapeTable[static_cast<std::size_t>(options.characterCode)];
    std::size_t at = 0;
    for (int y = 0; y < cell.height; ++y) {
        const unsigned row = shape[static_cast<std::size_t>(masterIndex(y, cell.height))];
        for (int x = 0; x < cell.width; ++x) {
            const bool ink = (row >> masterIndex(x, cell.width)) & 1u;
            cell.pixels[at++] =
                static_cast<std::uint8_t>(ink ? options.foreground : options.background);
        }
    }
    return cell;
}

Cell drawClipsCell(const ClipsOptions& options) {
    Cell cell{PictureSize, PictureSize, {}};
    const std::string_view picture = DigitPictures[static_cast<std::size_t>(options.digit)];
    cell.pixels.reserve(picture.size());
    for (char pixel : picture) {
        cell.pixels.push_back(
            static_cast<std::uint8_t>(pixel == '#' ? options.foreground : options.background));
    }
    return cell;
}

}  // namespace quorvel::tools
