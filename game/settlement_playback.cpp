#include "game/settlement_playback.h"

#include "game/game_tones.h"
#include "game/tank_drawing.h"
#include "program/program.h"

namespace quorvel {

namespace {

void playElimination(Program& program, const Elimination& elimination) {
    program.gameState.score += elimination.points;
    for (int column = elimination.x; column <= elimination.x + 2; ++column)
        blankCell(program, column, elimination.row);
    if (program.settings.soundOn())
        eliminationSweep(program.platform.speaker);
    // Each column's pictures move as its blocks did: from the removed cell upward.
    for (int i = 0; i < 3; ++i) {
        const int moved = elimination.movedCells[static_cast<std::size_t>(i)];
        for (int fromRow = elimination.row - 1; fromRow >= elimination.row - moved; --fromRow)
            moveCellPictureDown(program, elimination.x + i, fromRow);
    }
}

}  // namespace

void playSettlement(Program& program, std::span<const Elimination> eliminations) {
    // The score is shown after every rule tried. Between two eliminations that shows the same
    // text again, which changes no pixel, so drawing it after each elimination, and once at the
    // end for a landing that removed nothing, leaves the screen as it would be at every tone.
    for (const Elimination& elimination : eliminations) {
        playElimination(program, elimination);
        drawScoreValue(program);
    }
    drawScoreValue(program);
}

void settleLandingRow(Program& program, int row) {
    playSettlement(program, settleRow(program.gameState.tank, program.settings, row));
}

}  // namespace quorvel
