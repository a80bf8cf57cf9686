#include "rules/elimination_rules.h"

#include <utility>

#include "rules/collapse_column.h"

namespace quorvel {

namespace {

bool isEven(int v) {
    return v % 2 == 0;
}

// The test of a rule for a triple of digits (none empty). Consecutive expects the triple sorted.
bool matches(EliminationRule rule, int p, int q, int r) {
    switch (rule) {
        case EliminationRule::Consecutive:
            return q == p + 1 && r == q + 1;
        case EliminationRule::Even:
            return isEven(p) && isEven(q) && isEven(r);
        case EliminationRule::Odd:
            return !isEven(p) && !isEven(q) && !isEven(r);
        case EliminationRule::Same:
            return p == q && q == r;
    }
    return false;
}

float points(EliminationRule rule, int p, int q, int r) {
    switch (rule) {
        case EliminationRule::Consecutive:
            // The digits read as one number, smallest first.
            return static_cast<float>(100 * p + 10 * q + r);
        case EliminationRule::Even:
        case EliminationRule::Odd:
            return static_cast<float>(p + q + r);
        case EliminationRule::Same:
            return static_cast<float>(100 * (p + 1));
    }
    return 0.0f;
}

}  // namespace

std::optional<float> triplePoints(EliminationRule rule, int p, int q, int r) {
    if (rule == EliminationRule::Consecutive) {
        // Three compare-and-exchange steps sort the triple; an empty cell sorts first.
        if (p > q)
            std::swap(p, q);
        if (q > r)
            std::swap(q, r);
        if (p > q)
            std::swap(p, q);
    }
    if (p == EmptyCell || q == EmptyCell || r == EmptyCell || !matches(rule, p, q, r))
        return std::nullopt;
    return points(rule, p, q, r);
}

std::optional<Elimination> tryRule(Tank& tank, EliminationRule rule, int x, int row) {
    const std::optional<float> scored = triplePoints(
        rule, cellValue(tank, x, row), cellValue(tank, x + 1, row), cellValue(tank, x + 2, row));
    if (!scored)
        return std::nullopt;
    Elimination elimination{rule, x, row, *scored, {}};
    // Each collapse copies the block above over the removed one, or empties a cell of row 1.
    for (int i = 0; i < 3; ++i)
        elimination.movedCells[static_cast<std::size_t>(i)] = collapseColumn(tank, x + i, row);
    return elimination;
}

std::vector<Elimination> settleRow(Tank& tank, const Settings& settings, int row) {
    std::vector<Elimination> eliminations;
    bool matchFound;
    do {
        matchFound = false;
        for (int x = 1; x <= TankColumns - 2; ++x) {
            // Each rule at this position sees the row as the rules before it left it.
            for (EliminationRule rule : RuleOrder) {
                if (!settings.ruleApplies(static_cast<int>(rule)))
                    continue;
                if (std::optional<Elimination> made = tryRule(tank, rule, x, row)) {
                    eliminations.push_back(*made);
                    matchFound = true;
                }
            }
        }
    } while (matchFound);
    return eliminations;
}

}  // namespace quorvel
