#pragma once

#include <span>
#include <string_view>

#include "assets/digit_clips.h"
#include "assets/glyph_atlas.h"
#include "assets/placed_text.h"
#include "program/program.h"

namespace quorvel {

// Shorthands for the screens: text and digit pictures drawn with the program's own pictures on
// its screen's drawing page.
inline void drawGlyphText(Program& program, std::string_view text, int x, int y) {
    drawGlyphText(program.platform.screen, program.glyphAtlas, text, x, y);
}

inline void drawPlacedText(Program& program, const PlacedText& line) {
    drawPlacedText(program.platform.screen, program.glyphAtlas, line);
}

inline void drawPlacedTexts(Program& program, std::span<const PlacedText> lines) {
    drawPlacedTexts(program.platform.screen, program.glyphAtlas, lines);
}

inline void putDigitClips(Program& program, const DigitLayout& layout, PutMode mode) {
    putDigitClips(program.platform.screen, program.digitClips, layout, mode);
}

}  // namespace quorvel
