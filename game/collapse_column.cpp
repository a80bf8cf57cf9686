#include "app/program.h"
#include "game/cell_drawing.h"
#include "game/elimination_rules.h"
#include "game/tank.h"
#include "game/tank_geometry.h"

namespace quorvel {

void collapseColumn(Program& program, int column, int row) {
    Tank& tank = program.gameState.tank;
    Screen& screen = program.platform.screen;
    for (int k = row;; --k) {
        if (k == 1) {
            // The top cell's picture, if any, was blanked with the eliminated triple.
            setCell(tank, column, 1, EmptyCell);
            return;
        }
        setCell(tank, column, k, cellValue(tank, column, k - 1));
        const CellRect above = cellRect(column, k - 1);
        screen.captureImage(above.topLeft.x, above.topLeft.y, above.bottomRight.x,
                            above.bottomRight.y, program.cellBuffer);
        blankCell(program, column, k - 1);
        const CellPoint origin = cellOrigin(column, k);
        screen.putImage(origin.x, origin.y, program.cellBuffer, PutMode::Copy);
        // The run ends once the value copied down was the empty cell above it.
        if (isCellEmpty(tank, column, k))
            return;
    }
}

}  // namespace quorvel
