/*
 * Checks how triples of neighbouring cells are scored and removed from the row a block landed in.
 * The first test asks for the points of single triples; the rest let settleRow change a Tank, then
 * compare both the list of eliminations, in the order they were made, and the Tank that is left.
 * Removing a triple drops the blocks above it into the row, where they can form further triples in
 * the same pass or a later one.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "rules/elimination_rules.h"
#include "tests/rules/tank_picture.h"

namespace quorvel {
namespace {

using testing::pictureOf;
using testing::tankFrom;
using testing::wholePicture;
using Rule = EliminationRule;

// Settings with the rules whose letters are given switched on: C, E, O, S for rules 1 to 4.
Settings withRules(std::string_view on) {
    // A rule is on when its stored value is 0 and off when it is -1, so the flag says "off", not
    // "on". Rule 1 belongs to letters[0].
    Settings settings;
    const char letters[] = {'C', 'E', 'O', 'S'};
    for (int rule = 1; rule <= 4; ++rule)
        settings.ruleOffAt(rule) = on.find(letters[rule - 1]) == std::string_view::npos ? -1 : 0;
    return settings;
}

TEST(TriplePointsTest, EachRuleScoresItsOwnWay) {
    struct Case {
        Rule rule;
        int p, q, r;
        // No value means the rule does not match. That differs from a match worth nothing: three
        // zeros are a valid Even triple with 0 points.
        std::optional<float> points;
    };
    // Odd and Even score the sum, 1 + 5 + 7 = 13. Same scores a hundred times the digit plus one,
    // so 2 gives 300 and 9 gives 1000. Consecutive takes the digits in any order and reads them
    // sorted as a number: 6, 4, 5 gives 456, and 0, 1, 2 gives 12.
    const Case cases[] = {
        {Rule::Odd, 1, 5, 7, 13.0f},
        {Rule::Even, 2, 8, 6, 16.0f},
        {Rule::Same, 2, 2, 2, 300.0f},
        {Rule::Same, 9, 9, 9, 1000.0f},
        {Rule::Consecutive, 4, 5, 6, 456.0f},
        {Rule::Consecutive, 6, 4, 5, 456.0f},
        {Rule::Consecutive, 5, 6, 4, 456.0f},
        {Rule::Consecutive, 6, 5, 4, 456.0f},
        {Rule::Consecutive, 0, 1, 2, 12.0f},
        {Rule::Consecutive, 7, 8, 9, 789.0f},
        {Rule::Even, 0, 0, 0, 0.0f},
        {Rule::Odd, 3, 3, 3, 9.0f},
        {Rule::Consecutive, 1, 2, 4, std::nullopt},
        {Rule::Consecutive, 1, 1, 2, std::nullopt},
        {Rule::Even, 2, 4, 5, std::nullopt},
        {Rule::Odd, 1, 3, 4, std::nullopt},
        {Rule::Same, 2, 2, 3, std::nullopt},
        // An empty cell sorts first and must not pass for a digit below 0.
        {Rule::Consecutive, EmptyCell, 0, 1, std::nullopt},
        {Rule::Same, EmptyCell, EmptyCell, EmptyCell, std::nullopt},
        {Rule::Odd, 1, EmptyCell, 3, std::nullopt},
        {Rule::Even, 2, 4, EmptyCell, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triplePoints(c.rule, c.p, c.q, c.r), c.points)
            << static_cast<int>(c.rule) << ": " << c.p << " " << c.q << " " << c.r;
}

// The part of an Elimination the table checks; the row and the collapse counts are tested apart
// from it.
struct Made {
    Rule rule;
    int x;
    float points;
    // Lets EXPECT_EQ compare whole lists, so number and order of the eliminations count as well.
    bool operator==(const Made&) const = default;
};

// The pictures show the lowest rows, so the last line is the landing row, and x is the leftmost
// column of a triple.
struct SettleCase {
    const char* name;
    std::string_view rules;
    testing::TankPicture before;
    std::vector<Made> made;
    testing::TankPicture after;
};

// For the drop-in further left, 123 goes from columns 2 to 4, and 6 and 7 fall into columns 2 and
// 3. With the 5 in column 1 they make 567, but the pass is already beyond that place, so the next
// pass takes it. In the case before it, the 5 falls into column 5, still ahead of the pass, and
// 597 goes at once. The 222 in row 11 stays because only the landing row is tested.
const SettleCase SettleCases[] = {
    {"a triple in the last three columns",
     "CEOS",
     {".......123"},
     {{Rule::Consecutive, 8, 123}},
     {".........."}},
    {"same is tried before odd", "CEOS", {"333......."}, {{Rule::Same, 1, 400}}, {".........."}},
    {"odd when same is off", "CEO", {"333......."}, {{Rule::Odd, 1, 9}}, {".........."}},
    {"zeros go for nothing when same is off",
     "CEO",
     {"000......."},
     {{Rule::Even, 1, 0}},
     {".........."}},
    {"consecutive is tried first",
     "CEOS",
     {"..465....."},
     {{Rule::Consecutive, 3, 456}},
     {".........."}},
    {"two triples in one pass, the left first",
     "CEOS",
     {"123..555.."},
     {{Rule::Consecutive, 1, 123}, {Rule::Same, 6, 600}},
     {".........."}},
    {"an empty cell in every triple", "CEOS", {"01.3.5.5.7"}, {}, {"01.3.5.5.7"}},
    {"every rule off", "", {"123555777."}, {}, {"123555777."}},
    {"only the landing row is tested",
     "CEOS",
     {"123.......", "5.7......."},
     {},
     {"123.......", "5.7......."}},
    {"a drop-in at the same place meets a later rule",
     "CEOS",
     {"882.......", "123......."},
     {{Rule::Consecutive, 1, 123}, {Rule::Even, 1, 18}},
     {"..........", ".........."}},
    {"odd is tried after even at the same place",
     "CEOS",
     {"135.......", "2467......"},
     {{Rule::Even, 1, 12}, {Rule::Odd, 1, 9}},
     {"..........", "...7......"}},
    {"a drop-in further right goes in the same pass",
     "CEOS",
     {"....5.....", "..12397..."},
     {{Rule::Consecutive, 3, 123}, {Rule::Odd, 5, 21}},
     {"..........", ".........."}},
    {"a drop-in further left waits for the next pass; other rows stay",
     "CEOS",
     {".67..222..", "5123.816.."},
     {{Rule::Consecutive, 2, 123}, {Rule::Consecutive, 1, 567}},
     {".....222..", ".....816.."}},
    {"the blocks above drop with their column",
     "CEOS",
     {"4.......9.", "5.6.....8.", "2864...123"},
     {{Rule::Even, 1, 16}, {Rule::Consecutive, 8, 123}},
     {"..........", "4.......9.", "5.64....8."}},
};

TEST(SettleRowTest, RemovesWhatTheRulesMatchInOrderUntilAPassFindsNothing) {
    for (const SettleCase& c : SettleCases) {
        Tank tank = tankFrom(c.before);
        std::vector<Made> made;
        // settleRow has finished with the Tank before the first turn of this loop, so the loop
        // only checks and copies its report.
        for (const Elimination& e : settleRow(tank, withRules(c.rules), TankRows)) {
            EXPECT_EQ(e.row, TankRows) << c.name;
            made.push_back({e.rule, e.x, e.points});
        }
        EXPECT_EQ(made, c.made) << c.name;
        EXPECT_EQ(pictureOf(tank), wholePicture(c.after)) << c.name;
    }
}

TEST(SettleRowTest, ReportsHowFarEachColumnOfATripleCollapsed) {
    // Above the triple: two blocks in column 1, none in column 2, one in column 3.
    Tank tank = tankFrom({"7.........", "8.9.......", "1358......"});
    // Digits 1, 3 and 5 make 9 points. The counts include the empty cell above each run, hence 3,
    // 1 and 2; the 8 in column 4 is no part of the triple and stays.
    const std::vector<Elimination> made = settleRow(tank, withRules("CEOS"), TankRows);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], (Elimination{Rule::Odd, 1, TankRows, 9, {3, 1, 2}}));
    EXPECT_EQ(pictureOf(tank), wholePicture({"..........", "7.........", "8.98......"}));
}

TEST(SettleRowTest, AnEliminationInRowOneOnlyEmptiesItsCells) {
    // The rows of 919 would match Odd as well. They stay because row 1 is the one being settled.
    testing::TankPicture full(12, "919.......");
    full[0] = "456.......";
    Tank tank = tankFrom(full);
    const std::vector<Elimination> made = settleRow(tank, withRules("CEOS"), 1);
    ASSERT_EQ(made.size(), 1u);
    // Nothing lies above row 1 that could be copied down, so all three counts are 0.
    EXPECT_EQ(made[0], (Elimination{Rule::Consecutive, 1, 1, 456, {0, 0, 0}}));
    testing::TankPicture after(12, "919.......");
    after[0] = "..........";
    EXPECT_EQ(pictureOf(tank), wholePicture(after));
}

}  // namespace
}  // namespace quorvel
