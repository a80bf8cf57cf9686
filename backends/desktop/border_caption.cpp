/*
 * Places a caption in the empty border around a picture and returns it as rectangles to fill.
 * Sizes are tried from large to small, and at each one the strip below comes before the strip on
 * the right.
 */
#include "backends/desktop/border_caption.h"

#include <algorithm>

#include "page/console_font.h"

namespace quorvel::desktop {

namespace {

// The letters' runs of lit pixels, row by row, from the caption's top left corner.
std::vector<PixelRect> lettersAt(std::string_view text, int left, int top, int size) {
    std::vector<PixelRect> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ConsoleGlyph& glyph = consoleGlyph(static_cast<unsigned char>(text[i]));
        const int cellLeft = left + static_cast<int>(i) * ConsoleCellWidth * size;
        for (int row = 0; row < ConsoleCellHeight; ++row) {
            for (int column = 0; column < ConsoleCellWidth;) {
                // The highest bit is the leftmost pixel. A row of 0x3C has columns 2 to 5 lit, so
                // at size 2 it gives one rectangle, 4 pixels into the cell and 8 wide.
                const auto lit = [&](int at) { return (glyph[row] & (0x80 >> at)) != 0; };
                if (!lit(column)) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < ConsoleCellWidth && lit(column))
                    ++column;
                runs.push_back(
                    {cellLeft + first * size, top + row * size, (column - first) * size, size});
            }
        }
    }
    return runs;
}

}  // namespace

std::vector<PixelRect> borderCaption(std::string_view text, PixelSize output, PixelRect picture) {
    if (text.empty() || picture.width <= 0 || picture.height <= 0)
        return {};
    // Zero or negative when the picture reaches the output's edge; lineFits then refuses that
    // strip.
    const int below = output.height - (picture.y + picture.height);
    const int right = output.width - (picture.x + picture.width);
    const int characters = static_cast<int>(text.size());
    // A line with a margin of one enlarged pixel above and below it, or on each side.
    auto lineFits = [&](int size, int width, int height) {
        return characters * ConsoleCellWidth * size + 2 * size <= width &&
               ConsoleCellHeight * size + 2 * size <= height;
    };
    // Whole-number division: a picture 1440 high starts at size 3, one 400 high gives 0 and is
    // raised to 1.
    for (int size = std::max(1, picture.height / 480); size >= 1; --size) {
        const int textWidth = characters * ConsoleCellWidth * size;
        const int textHeight = ConsoleCellHeight * size;
        if (lineFits(size, output.width, below)) {
            return lettersAt(text, (output.width - textWidth) / 2,
                             picture.y + picture.height + (below - textHeight) / 2, size);
        }
        if (lineFits(size, right, output.height)) {
            // Centred across the strip, but set at the bottom with one enlarged pixel left
            // beneath.
            return lettersAt(text, picture.x + picture.width + (right - textWidth) / 2,
                             output.height - size - textHeight, size);
        }
    }
    // Not even size 1 fits, so there is no caption.
    return {};
}

}  // namespace quorvel::desktop
