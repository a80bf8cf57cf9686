#pragma once

#include <span>
#include <string_view>

#include "assets/glyph_atlas.h"
#include "services/screen.h"

namespace quorvel {

// A line of screen text at the top-left corner of its first character: the layouts of the
// screens are tables of these.
struct PlacedText {
    std::string_view text;
    int x, y;
};

inline void drawPlacedText(Screen& screen, const GlyphAtlas& atlas, const PlacedText& line) {
    drawGlyphText(screen, atlas, line.text, line.x, line.y);
}

inline void drawPlacedTexts(Screen& screen, const GlyphAtlas& atlas,
                            std::span<const PlacedText> lines) {
    for (const PlacedText& line : lines)
        drawPlacedText(screen, atlas, line);
}

}  // namespace quorvel
