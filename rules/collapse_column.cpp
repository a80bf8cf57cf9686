#include "rules/collapse_column.h"

namespace quorvel {

int collapseColumn(Tank& tank, int column, int row) {
    int moved = 0;
    for (int k = row;; --k) {
        if (k == 1) {
            setCell(tank, column, 1, EmptyCell);
            return moved;
        }
        setCell(tank, column, k, cellValue(tank, column, k - 1));
        ++moved;
        // The run ends once the value copied down was the empty cell above it.
        if (isCellEmpty(tank, column, k))
            return moved;
    }
}

}  // namespace quorvel
