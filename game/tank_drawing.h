#pragma once

namespace quorvel {

struct Program;

// The Tank's picture, cell by cell; the grid is left alone.
void drawBlock(Program& program, int digit, int column, int row);
void blankCell(Program& program, int column, int row);
// Moves a cell's picture one row down, leaving black where it was.
void moveCellPictureDown(Program& program, int column, int fromRow);
// The old score text is not erased: the score never falls, so the new text covers it.
void drawScoreValue(Program& program);

}  // namespace quorvel
