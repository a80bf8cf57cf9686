/*
 * Sideways steps wrap, and both row tests check for the floor first, since reading below row 12
 * would index past the grid.
 */
#include "rules/block_moves.h"

namespace quorvel {

int columnLeftOf(int column) {
    return column == 1 ? TankColumns : column - 1;
}

int columnRightOf(int column) {
    return column == TankColumns ? 1 : column + 1;
}

bool hasLanded(const Tank& tank, int column, int row) {
    return row == TankRows || !isCellEmpty(tank, column, row + 1);
}

bool canMoveInto(const Tank& tank, int column, int row) {
    return row < TankRows && isCellEmpty(tank, column, row) && isCellEmpty(tank, column, row + 1);
}

}  // namespace quorvel
