/*
 * Turns Tank cells into pixel positions and draws, blanks or shifts their pictures there. Moving a
 * picture goes through the program's one cell buffer, which each move overwrites.
 */
#include "game/tank_drawing.h"

#include "game/score_text.h"
#include "game/tank_geometry.h"
#include "program/program_drawing.h"

namespace quorvel {

void drawBlock(Program& program, int digit, int column, int row) {
    const CellPoint origin = cellOrigin(column, row);
    program.platform.screen.putImage(
        origin.x, origin.y, program.digitClips[static_cast<std::size_t>(digit)], PutMode::Copy);
}

void blankCell(Program& program, int column, int row) {
    // Both corners belong to the cell: column 1, row 1 fills x 21 to 45 and y 31 to 55.
    const CellRect rect = cellRect(column, row);
    program.platform.screen.fillBox(rect.topLeft.x, rect.topLeft.y, rect.bottomRight.x,
                                    rect.bottomRight.y, 0);
}

// The picture below is overwritten, so a stack has to be moved from its lowest cell upward. Row 11
// is the last valid fromRow.
void moveCellPictureDown(Program& program, int column, int fromRow) {
    const CellRect from = cellRect(column, fromRow);
    // The capture has to come before the blanking, which destroys the source pixels.
    program.platform.screen.captureImage(from.topLeft.x, from.topLeft.y, from.bottomRight.x,
                                         from.bottomRight.y, program.cellBuffer);
    blankCell(program, column, fromRow);
    const CellPoint to = cellOrigin(column, fromRow + 1);
    program.platform.screen.putImage(to.x, to.y, program.cellBuffer, PutMode::Copy);
}

void drawScoreValue(Program& program) {
    drawGlyphText(program, scoreText(program.gameState.score), ScoreValueX, ScoreLineY);
}

}  // namespace quorvel
