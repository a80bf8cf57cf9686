#pragma once

#include <span>

#include "rules/elimination_rules.h"

namespace quorvel {

struct Program;

// Shows and sounds what settling the landing row did, elimination by elimination in the order
// the rules made them: the score grows, the three cells go black, the sweep plays while sound is
// on, the pictures above drop with the blocks, and the score is redrawn. Tones move the clock on,
// so this order is what the player sees and hears.
void playSettlement(Program& program, std::span<const Elimination> eliminations);

// Settles the row a block has just landed in: the rules change the grid, then the screen and the
// speaker show what they did.
void settleLandingRow(Program& program, int row);

}  // namespace quorvel
