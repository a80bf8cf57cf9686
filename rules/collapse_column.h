#pragma once

#include "rules/tank.h"

namespace quorvel {

// Moves the run of blocks above (column, row) down one row in the grid, cell by cell from the
// removed cell upward, and empties the top of the run. Returns how many cells were copied down:
// the cells (column, row - 1) ... (column, row - count) moved one row each, the last of them the
// empty cell just above the run (none past row 1). The picture follows the same moves.
int collapseColumn(Tank& tank, int column, int row);

}  // namespace quorvel
