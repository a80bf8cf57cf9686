#pragma once

namespace quorvel {

struct Program;

// Screen only; the grid is left alone.
void drawBlock(Program& program, int digit, int column, int row);
void blankCell(Program& program, int column, int row);
// The old score text is not erased: the score never falls, so the new text covers it.
void drawScoreValue(Program& program);

}  // namespace quorvel
