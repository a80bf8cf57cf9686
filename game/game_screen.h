#pragma once

namespace quorvel {

struct Program;

// Draws the game screen and plays one whole game on it.
void startGame(Program& program);

}  // namespace quorvel
