#pragma once

namespace quorvel {

struct Program;

// Plays one game on the drawn game screen: blocks spawn in columns 1 to 10 in turn, fall, are
// steered and settled, until the next spawn column is full and the player presses ESC, or the
// player quits from the pause prompt.
void runFallingLoop(Program& program);

}  // namespace quorvel
