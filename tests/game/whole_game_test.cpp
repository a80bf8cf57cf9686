// Whole games against a model of them built from the rules alone: the blocks spawn in turn, fall
// straight down and settle, and the game screen must sound and show exactly what that model says.
#include <gtest/gtest.h>

#include <vector>

#include "game/score_text.h"
#include "game/tank_geometry.h"
#include "rules/block_moves.h"
#include "rules/elimination_rules.h"
#include "tests/game/game_harness.h"

namespace quorvel {
namespace {

using testing::ExpectedPage;
using testing::GameHarness;

struct Tone {
    int frequency;
    float duration;
    bool operator==(const Tone&) const = default;
};

struct ModelGame {
    Tank tank;
    float score = 0;
    std::vector<Tone> tones;
};

// Plays the game that unsteered blocks with these digits make: each falls from row 1 of its spawn
// column to where it lands, ticking once for every row it leaves.
ModelGame modelGame(const std::vector<int>& digits, const Settings& settings) {
    ModelGame game;
    clearTank(game.tank);
    std::size_t dealt = 0;
    for (int column = 1; !isColumnFull(game.tank, column); column = columnRightOf(column)) {
        const int digit = digits[dealt++ % digits.size()];
        int row = 1;
        while (!hasLanded(game.tank, column, row)) {
            if (settings.soundOn())
                game.tones.push_back({150, 0.5f});
            ++row;
        }
        setCell(game.tank, column, row, static_cast<std::int16_t>(digit));
        for (const Elimination& made : settleRow(game.tank, settings, row)) {
            game.score += made.points;
            for (int frequency = 150; settings.soundOn() && frequency <= 950; frequency += 10)
                game.tones.push_back({frequency, 0.1f});
        }
    }
    return game;
}

// A fixed run of digits that makes every rule match now and then.
std::vector<int> fixedDigits(unsigned seed) {
    std::vector<int> digits;
    for (int i = 0; i < 97; ++i) {
        seed = seed * 1103515245u + 12345u;
        digits.push_back(static_cast<int>((seed >> 16) % 10));
    }
    return digits;
}

TEST(WholeGameTest, TheScreenAndTheSpeakerFollowTheRulesToTheEnd) {
    struct Case {
        const char* name;
        unsigned seed;
        bool soundOn;
        std::array<bool, 4> rulesOn;
    };
    const Case cases[] = {
        {"all rules", 1, true, {true, true, true, true}},
        {"another game", 7, true, {true, true, true, true}},
        {"consecutive and same only", 3, true, {true, false, false, true}},
        {"silent", 5, false, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        const std::vector<int> digits = fixedDigits(c.seed);
        GameHarness game(digits, 5000.0);
        Settings& settings = game.program().settings;
        settings.soundOff = c.soundOn ? 0.0f : -1.0f;
        for (int rule = 1; rule <= 4; ++rule)
            settings.ruleOffAt(rule) = c.rulesOn[static_cast<std::size_t>(rule - 1)] ? 0 : -1;
        const ModelGame model = modelGame(digits, settings);
        ASSERT_TRUE(game.play()) << c.name;
        ASSERT_TRUE(game.gameOverShown()) << c.name;

        std::vector<Tone> played;
        for (const testing::PlayedTone& tone : game.speaker.tones)
            played.push_back({tone.frequency, tone.duration});
        EXPECT_EQ(played, model.tones) << c.name;
        EXPECT_EQ(game.tank().cells, model.tank.cells) << c.name;
        EXPECT_EQ(game.program().gameState.score, model.score) << c.name;

        // The Tank shows its grid cell for cell, and the score line its score.
        ExpectedPage expected;
        for (int row = 1; row <= TankRows; ++row)
            for (int column = 1; column <= TankColumns; ++column)
                if (const int value = cellValue(model.tank, column, row); value != EmptyCell)
                    expected.put(game.program().digitClips[static_cast<std::size_t>(value)],
                                 cellOrigin(column, row).x, cellOrigin(column, row).y);
        EXPECT_EQ(testing::differences(expected, game.screen().pagePixels(0), 21, 31, 270, 330),
                  std::vector<std::string>{})
            << c.name;
        const std::string score = scoreText(model.score);
        ExpectedPage scoreLine(1);
        scoreLine.text(game.program(), score, ScoreValueX, ScoreLineY);
        EXPECT_EQ(testing::differences(
                      scoreLine, game.screen().pagePixels(0), ScoreValueX, ScoreLineY,
                      ScoreValueX + 10 * static_cast<int>(score.size()) - 1, ScoreLineY + 9),
                  std::vector<std::string>{})
            << c.name;
        EXPECT_GT(model.score, 0) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
