/*
 * Checks where a falling block may go: how columns wrap at the sides, which cells must be free for
 * a move, and when a block has come to rest. The Tanks are drawn as text whose last line is row
 * 12.
 */
#include "rules/block_moves.h"

#include <gtest/gtest.h>

#include "tests/rules/tank_picture.h"

namespace quorvel {
namespace {

using testing::tankFrom;

TEST(BlockMovesTest, MovesWrapAroundTheEdges) {
    EXPECT_EQ(columnLeftOf(1), 10);
    EXPECT_EQ(columnLeftOf(5), 4);
    EXPECT_EQ(columnRightOf(10), 1);
    EXPECT_EQ(columnRightOf(5), 6);
}

struct MoveCase {
    const char* name;
    testing::TankPicture tank;  // rows 9 to 12
    int column, row;
    bool allowed;
};

// A block waiting in row 10 may go only where its row and the row below are both free.
const MoveCase MoveCases[] = {
    {"both free", {"..........", "..........", "..........", "5........."}, 2, 10, true},
    {"cell below taken", {"..........", "..........", ".3........", ".5........"}, 2, 10, false},
    {"own row taken", {"..........", ".4........", ".3........", ".5........"}, 2, 10, false},
    {"taken only above", {".4........", "..........", "..........", ".5........"}, 2, 10, true},
    {"neighbours do not count",
     {"..........", "8.8.......", "8.8.......", "555......."},
     2,
     10,
     true},
    {"row 12 stands on the floor",
     {"..........", "..........", "..........", ".........."},
     2,
     12,
     false},
};

// The last case is refused although the Tank is empty: row 12 has no row below it that could be
// free.
TEST(BlockMovesTest, ABlockMayOnlyGoWhereItsCellAndTheCellBelowAreFree) {
    for (const MoveCase& c : MoveCases)
        EXPECT_EQ(canMoveInto(tankFrom(c.tank), c.column, c.row), c.allowed) << c.name;
}

TEST(BlockMovesTest, ABlockLandsOnTheFloorOrOnAnotherBlock) {
    // The two lines are rows 11 and 12. Column 2 is filled from row 11 down, so a block there
    // rests in row 10; in the empty column 1 it falls on to row 12.
    const Tank tank = tankFrom({".4........", ".3........"});
    EXPECT_TRUE(hasLanded(tank, 1, 12));
    EXPECT_FALSE(hasLanded(tank, 1, 11));
    EXPECT_TRUE(hasLanded(tank, 2, 10));
    EXPECT_FALSE(hasLanded(tank, 2, 9));
}

}  // namespace
}  // namespace quorvel
