/*
 * Paints single tank cells and the score value straight onto the screen, turning grid positions
 * into pixels through cellOrigin and cellRect.
 */
#include "game/cell_drawing.h"

#include "app/program.h"
#include "game/score_text.h"
#include "game/tank_geometry.h"

namespace quorvel {

// `digit` is the index into digitClips, so an empty cell goes through blankCell instead.
void drawBlock(Program& program, int digit, int column, int row) {
    const CellPoint origin = cellOrigin(column, row);
    program.platform.screen.putImage(
        origin.x, origin.y, program.digitClips[static_cast<std::size_t>(digit)], PutMode::Copy);
}

void blankCell(Program& program, int column, int row) {
    const CellRect rect = cellRect(column, row);
    program.platform.screen.fillBox(rect.topLeft.x, rect.topLeft.y, rect.bottomRight.x,
                                    rect.bottomRight.y, 0);
}

void drawScoreValue(Program& program) {
    drawGlyphText(program, scoreText(program.gameState.score), ScoreValueX, ScoreLineY);
}

}  // namespace quorvel
