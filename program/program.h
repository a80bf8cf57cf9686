#pragma once

#include "assets/digit_clips.h"
#include "assets/glyph_atlas.h"
#include "program/game_state.h"
#include "services/platform.h"
#include "settings/settings.h"

namespace quorvel {

// Everything that lives for the whole run: the platform services and the stores created at
// start-up. Tests build a fresh one on a fake platform.
struct Program {
    explicit Program(const Platform& services) : platform(services) {}

    Platform platform;
    GlyphAtlas glyphAtlas;
    DigitClips digitClips;
    Settings settings;
    GameState gameState;
    // One cell's picture on its way down a collapsing column.
    Image cellBuffer;
};

}  // namespace quorvel
