#pragma once

namespace quorvel {

struct Program;

// Each value is the index of the rule's switch in Settings::ruleOff.
enum class EliminationRule { Consecutive = 1, Even = 2, Odd = 3, Same = 4 };

// Runs elimination passes over the landing row until a pass eliminates nothing.
void settleRow(Program& program, int row);

// Tests one rule on the triple whose leftmost cell is (x, row), x from 1 to 8. A match sets
// matchFound, scores, blanks the three cells, sweeps a tone and lets the blocks above drop.
void tryRule(Program& program, EliminationRule rule, int x, int row);

// Moves the run of blocks above (column, row) down one row, grid and pictures, cell by cell
// from the removed cell upward.
void collapseColumn(Program& program, int column, int row);

}  // namespace quorvel
