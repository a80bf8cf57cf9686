#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace quorvel {

// Grid operations only; the picture is kept in step by the callers, cell by cell.
void clearTank(Tank& tank);
std::int16_t cellValue(const Tank& tank, int column, int row);
void setCell(Tank& tank, int column, int row, std::int16_t value);
bool isCellEmpty(const Tank& tank, int column, int row);
bool isColumnFull(const Tank& tank, int column);

}  // namespace quorvel
