#pragma once

#include <span>
#include <string_view>

#include "assets/glyph_atlas.h"

namespace quorvel {

// A line of screen text at the top-left corner of its first character: the layouts of the
// screens are tables of these.
struct PlacedText {
    std::string_view text;
    int x, y;
};

inline void drawPlacedText(Program& program, const PlacedText& line) {
    drawGlyphText(program, line.text, line.x, line.y);
}

inline void drawPlacedTexts(Program& program, std::span<const PlacedText> lines) {
    for (const PlacedText& line : lines)
        drawPlacedText(program, line);
}

}  // namespace quorvel
