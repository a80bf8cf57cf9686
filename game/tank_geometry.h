#pragma once

namespace quorvel {

constexpr int CellSize = 25;

struct CellPoint {
    int x, y;
};

struct CellRect {
    CellPoint topLeft, bottomRight;
};

// The top-left pixel of a Tank cell on the game screen; cells abut without grid lines.
constexpr CellPoint cellOrigin(int column, int row) {
    return {21 + CellSize * (column - 1), 31 + CellSize * (row - 1)};
}

constexpr CellRect cellRect(int column, int row) {
    const CellPoint origin = cellOrigin(column, row);
    return {origin, {origin.x + CellSize - 1, origin.y + CellSize - 1}};
}

}  // namespace quorvel
