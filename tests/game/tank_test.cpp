/*
 * Checks the tank grid, the score line and the picking of digits against answers worked out by
 * hand. The grid, geometry and text tests call plain functions on values, while the score drawing
 * test builds a machine and compares its page with an expected one. The digit test reaches
 * pickDigit through RawRandom, a generator that hands out a listed run of draws in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/pick_digit.h"
#include "game/score_text.h"
#include "game/tank_drawing.h"
#include "game/tank_geometry.h"
#include "rules/tank.h"
#include "tests/game/game_harness.h"

namespace quorvel {
namespace {

using testing::ExpectedPage;

TEST(TankTest, ClearingEmptiesEveryCellAndOnlyATopCellMakesAColumnFull) {
    Tank tank;  // all zeros, as the Program creates it
    // Zero is a digit, so a Tank of zeros would count as full of them; clearing has to come before
    // any test for emptiness.
    clearTank(tank);
    for (int column = 1; column <= TankColumns; ++column) {
        EXPECT_FALSE(isColumnFull(tank, column));
        for (int row = 1; row <= TankRows; ++row)
            EXPECT_TRUE(isCellEmpty(tank, column, row)) << column << ", " << row;
    }
    testing::stack(tank, 4, 2, 12, 7);
    EXPECT_FALSE(isColumnFull(tank, 4));
    // A 0 in the top row must fill the column just as any other digit does.
    setCell(tank, 4, 1, 0);
    EXPECT_TRUE(isColumnFull(tank, 4));
    EXPECT_EQ(cellValue(tank, 4, 1), 0);
    EXPECT_FALSE(isColumnFull(tank, 3));
    EXPECT_FALSE(isColumnFull(tank, 5));
}

TEST(TankTest, CellsCoverTheTankAreaCornerToCorner) {
    struct Case {
        int column, row, x1, y1, x2, y2;
    };
    // Cells are 25 pixels wide and high with both corners included: column 10 starts at 21 + 9 *
    // 25 = 246 and ends at 270, row 12 starts at 31 + 11 * 25 = 306.
    for (const Case& c : {Case{1, 1, 21, 31, 45, 55}, Case{10, 1, 246, 31, 270, 55},
                          Case{1, 12, 21, 306, 45, 330}, Case{10, 12, 246, 306, 270, 330}}) {
        const CellRect rect = cellRect(c.column, c.row);
        EXPECT_EQ(rect.topLeft.x, c.x1) << c.column << ", " << c.row;
        EXPECT_EQ(rect.topLeft.y, c.y1) << c.column << ", " << c.row;
        EXPECT_EQ(rect.bottomRight.x, c.x2) << c.column << ", " << c.row;
        EXPECT_EQ(rect.bottomRight.y, c.y2) << c.column << ", " << c.row;
    }
}

TEST(ScoreTextTest, WholeScoresAreBareDigits) {
    struct Case {
        float score;
        const char* text;
    };
    // 16777216 is 2^24, above which a float skips whole numbers. The float nearest 1e16 is
    // 10000000272564224, whose 17 digits just fit.
    for (const Case& c :
         {Case{0, "0"}, Case{456, "456"}, Case{9999999, "9999999"}, Case{10000000, "10000000"},
          Case{16777216, "16777216"}, Case{1e16f, "10000000272564224"}}) {
        EXPECT_EQ(scoreText(c.score), c.text);
    }
}

TEST(ScoreTextTest, HugeScoresFillAllSeventeenPlacesWithDrawableCharacters) {
    // 1e17f would need 18 digits, one more than there are places, so the text must take another
    // form.
    for (float score : {1e17f, 3.5e25f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::infinity()}) {
        const std::string text = scoreText(score);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(ScoreTextPlaces)) << text;
        GlyphAtlas atlas;
        for (char c : text)
            EXPECT_NE(glyphFor(atlas, static_cast<unsigned char>(c)), nullptr) << text;
    }
    EXPECT_EQ(scoreText(std::numeric_limits<float>::max()).substr(0, 13), "3.40282347E38");
    // The text ends at the right edge of the screen at the latest.
    EXPECT_LE(ScoreValueX + 10 * ScoreTextPlaces - 1, ScreenWidth);
}

TEST(ScoreTextTest, ALongerScoreCoversTheOldDigits) {
    testing::TestMachine machine;
    Program& program = *machine.program;
    testing::fillSyntheticAssets(program);
    // The colour 1 background shows up any pixel of 999 that the second drawing fails to cover.
    program.platform.screen.fillBox(1, 1, 640, 350, 1);
    program.gameState.score = 999;
    drawScoreValue(program);
    program.gameState.score = 1000;
    drawScoreValue(program);
    ExpectedPage expected(1);
    expected.text(program, "1000", 471, 301);
    EXPECT_EQ(testing::differences(expected, machine.machine->screen.pagePixels(0)),
              std::vector<std::string>{});
}

// Deals raw draws of the generator, as they are.
class RawRandom final : public Random {
  public:
    explicit RawRandom(std::vector<float> draws) : draws_(std::move(draws)) {}
    void seedRandom(float) override {}
    // Asking for more draws than were listed throws from at(), so endless redrawing ends the test
    // instead of hanging it.
    float nextRandom() override { return draws_.at(next_++); }
    std::size_t used() const { return next_; }

  private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
};

TEST(PickDigitTest, ScalesByElevenAndDrawsAgainOnTenOrAbove) {
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        std::vector<float> draws;
        int digit;
    };
    const Case cases[] = {
        {{0.0f}, 0},
        {{0.5f / 11}, 0},
        {{9.99f / 11}, 9},
        {{10.0f / 11, 3.5f / 11}, 3},
        // The largest draw below 1 scales to just under 11: a 10, drawn again.
        {{justBelowOne, 10.2f / 11, 2.5f / 11}, 2},
        // A generator breaking its promise gives no digit outside 0 to 9.
        {{1.0f, 2.0f, -0.5f, 5.5f / 11}, 5},
    };
    for (const Case& c : cases) {
        RawRandom random(c.draws);
        EXPECT_EQ(pickDigit(random), c.digit) << c.draws.front();
        // The count shows that every rejected draw was used up and that drawing stopped at the
        // first accepted one: 10.0f / 11 scales to 10 and is refused, then 3.5f / 11 gives 3.
        EXPECT_EQ(random.used(), c.draws.size()) << c.draws.front();
    }
}

}  // namespace
}  // namespace quorvel
