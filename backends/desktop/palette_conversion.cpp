/*
 * Turns a page of palette indices into 32-bit pixels by table lookup, one screen row at a time.
 */
#include "backends/desktop/palette_conversion.h"

#include <array>

#include "page/palette.h"
#include "services/screen.h"

namespace quorvel::desktop {

namespace {

// The top byte is set to full alpha, so each entry is opaque.
constexpr std::array<std::uint32_t, 16> opaquePalette() {
    std::array<std::uint32_t, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 0xFF000000u | PaletteRgb[i];
    return table;
}

constexpr std::array<std::uint32_t, 16> Argb = opaquePalette();

}  // namespace

void convertPage(std::span<const Colour, PageBytes> page, std::uint32_t* picture, int pitchPixels) {
    const Colour* source = page.data();
    for (int row = 0; row < ScreenHeight; ++row) {
        // Steps by the picture's own pitch, which may be wider than a row, while the source rows
        // lie end to end.
        std::uint32_t* target = picture + static_cast<std::ptrdiff_t>(row) * pitchPixels;
        for (int column = 0; column < ScreenWidth; ++column)
            target[column] = Argb[source[column] & 15];
        source += ScreenWidth;
    }
}

}  // namespace quorvel::desktop
