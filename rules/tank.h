#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

constexpr int TankColumns = 10;
constexpr int TankRows = 12;
constexpr std::int16_t EmptyCell = -1;

// The playfield: cells addressed (column, row), both from 1, each EmptyCell or a digit. In every
// column the occupied cells form one unbroken run down to row 12, so a column is full exactly
// when its row 1 is occupied.
struct Tank {
    std::array<std::int16_t, TankColumns * TankRows> cells{};
};

// Grid operations only; the picture is kept in step by the callers, cell by cell.
void clearTank(Tank& tank);
std::int16_t cellValue(const Tank& tank, int column, int row);
void setCell(Tank& tank, int column, int row, std::int16_t value);
bool isCellEmpty(const Tank& tank, int column, int row);
bool isColumnFull(const Tank& tank, int column);

}  // namespace quorvel
