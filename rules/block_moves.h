#pragma once

#include "rules/tank.h"

namespace quorvel {

// Sideways moves wrap: left of column 1 is column 10, right of column 10 is column 1.
int columnLeftOf(int column);
int columnRightOf(int column);

// A falling block in (column, row) may stand there only while that cell and the one below are
// both empty, so it can never be slid sideways onto a resting place. Row 12 has the floor below.
bool canMoveInto(const Tank& tank, int column, int row);

// The block rests on the floor or on another block.
bool hasLanded(const Tank& tank, int column, int row);

}  // namespace quorvel
