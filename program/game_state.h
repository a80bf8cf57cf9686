#pragma once

#include "rules/tank.h"

namespace quorvel {

// The game shared by the falling loop and the game screen. It outlives each game: the Tank and
// the score stay as the last game left them until the next game starts.
struct GameState {
    Tank tank;
    float score = 0.0f;
};

}  // namespace quorvel
