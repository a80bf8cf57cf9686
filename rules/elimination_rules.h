#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/tank.h"
#include "settings/settings.h"

namespace quorvel {

// Each value is the index of the rule's switch in Settings::ruleOff.
enum class EliminationRule { Consecutive = 1, Even = 2, Odd = 3, Same = 4 };

// The order in which the rules are tried at each position of the row.
inline constexpr std::array<EliminationRule, 4> RuleOrder{
    EliminationRule::Consecutive, EliminationRule::Same, EliminationRule::Even,
    EliminationRule::Odd};

// What the rule scores for the cell values p, q and r, left to right, or nullopt when they do not
// match it. A triple holding an empty cell matches nothing.
std::optional<float> triplePoints(EliminationRule rule, int p, int q, int r);

// One elimination: the triple (x, row) to (x + 2, row) matched the rule and scored its points;
// then the columns x, x + 1 and x + 2 collapsed, moving movedCells[i] cells each.
struct Elimination {
    EliminationRule rule;
    int x;
    int row;
    float points;
    std::array<int, 3> movedCells;

    bool operator==(const Elimination&) const = default;
};

// Tests one rule on the triple whose leftmost cell is (x, row), x from 1 to 8. On a match the
// three cells are emptied and the blocks above them drop, in the grid only.
std::optional<Elimination> tryRule(Tank& tank, EliminationRule rule, int x, int row);

// Runs elimination passes over the landing row until a pass eliminates nothing, trying at each
// position the rules that the settings switch on. Returns the eliminations in the order made,
// for the game screen to show and sound in that order.
std::vector<Elimination> settleRow(Tank& tank, const Settings& settings, int row);

}  // namespace quorvel
