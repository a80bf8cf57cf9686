/*
 * Stores the grid row by row behind addresses counted from 1. No range is checked, so callers must
 * keep to columns 1 to 10 and rows 1 to 12.
 */
#include "rules/tank.h"

namespace quorvel {

namespace {

std::size_t cellIndex(int column, int row) {
    // Column 3 of row 2 gives 10 + 2 = 12.
    return static_cast<std::size_t>((row - 1) * TankColumns + (column - 1));
}

}  // namespace

void clearTank(Tank& tank) {
    // A new Tank holds zeros, which count as occupied until this runs.
    tank.cells.fill(EmptyCell);
}

std::int16_t cellValue(const Tank& tank, int column, int row) {
    return tank.cells[cellIndex(column, row)];
}

void setCell(Tank& tank, int column, int row, std::int16_t value) {
    tank.cells[cellIndex(column, row)] = value;
}

bool isCellEmpty(const Tank& tank, int column, int row) {
    return cellValue(tank, column, row) == EmptyCell;
}

bool isColumnFull(const Tank& tank, int column) {
    return !isCellEmpty(tank, column, 1);
}

}  // namespace quorvel
