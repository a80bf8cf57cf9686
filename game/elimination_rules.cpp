/*
 * Finds and removes scoring triples in one row. settleRow slides a three-cell window along the row
 * and passes the switched-on rules to tryRule, which scores a match and has collapseColumn refill
 * the gap. Each test reads the grid as the one before left it, and matchFound tells settleRow
 * whether to go round again.
 */
#include "game/elimination_rules.h"

#include <array>
#include <utility>

#include "app/program.h"
#include "game/cell_drawing.h"
#include "game/game_tones.h"
#include "game/tank.h"

namespace quorvel {

namespace {

// The order in which the rules are tried at each position of the row.
constexpr std::array<EliminationRule, 4> RuleOrder{EliminationRule::Consecutive,
                                                   EliminationRule::Same, EliminationRule::Even,
                                                   EliminationRule::Odd};

bool isEven(int v) {
    return v % 2 == 0;
}

// The test and the points of a rule for a triple of digits (none empty). Consecutive expects
// the triple sorted.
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

// Digits 3, 4, 5 score 345 as Consecutive; 2, 4, 8 score 14 as Even; 0, 0, 0 still scores 100 as
// Same.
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

void settleRow(Program& program, int row) {
    GameState& game = program.gameState;
    do {
        // Blocks that drop can complete a triple at a position already passed, so one match calls
        // for another full pass.
        game.matchFound = false;
        for (int x = 1; x <= TankColumns - 2; ++x) {
            // Order decides the score: 4, 4, 4 fits both Same and Even, and Same, tried first,
            // gives 500 rather than 12.
            for (EliminationRule rule : RuleOrder) {
                // The switches are read afresh before every test.
                if (program.settings.ruleApplies(static_cast<int>(rule)))
                    tryRule(program, rule, x, row);
                drawScoreValue(program);
            }
        }
    } while (game.matchFound);
}

void tryRule(Program& program, EliminationRule rule, int x, int row) {
    GameState& game = program.gameState;
    int p = cellValue(game.tank, x, row);
    int q = cellValue(game.tank, x + 1, row);
    int r = cellValue(game.tank, x + 2, row);
    // Sorting lets the digits lie in any order: 5, 3, 4 becomes 3, 5, 4 and then 3, 4, 5.
    if (rule == EliminationRule::Consecutive) {
        if (p > q)
            std::swap(p, q);
        if (q > r)
            std::swap(q, r);
        if (p > q)
            std::swap(p, q);
    }
    if (p == EmptyCell || q == EmptyCell || r == EmptyCell || !matches(rule, p, q, r))
        return;
    game.matchFound = true;
    game.score += points(rule, p, q, r);
    // Only the pictures go here; the grid keeps the digits until collapseColumn overwrites them.
    // In row 1 it clears just the grid, so it relies on this blanking.
    for (int column = x; column <= x + 2; ++column)
        blankCell(program, column, row);
    if (program.settings.soundOn())
        eliminationSweep(program);
    for (int column = x; column <= x + 2; ++column)
        collapseColumn(program, column, row);
}

}  // namespace quorvel
