/*
 * Checks how one column closes up after a cell is removed from it: the unbroken run of blocks
 * above drops by one row, and the count of copied cells is returned. Each case gives the Tank
 * before and after as text and the expected count.
 */
#include "rules/collapse_column.h"

#include <gtest/gtest.h>

#include "tests/rules/tank_picture.h"

namespace quorvel {
namespace {

using testing::pictureOf;
using testing::tankFrom;
using testing::wholePicture;

struct CollapseCase {
    const char* name;
    testing::TankPicture before;
    // The row is counted in the whole Tank, not in the lines of the picture: with four lines, row
    // 12 is the last line and row 9 the first.
    int column, removedRow;
    testing::TankPicture after;
    int moved;  // cells copied down, the empty one above the run included
};

// Column 4 collapses; column 3 beside it must stay as it is. The removed cell still holds its
// digit, as the rules leave it for the collapse to overwrite.
const CollapseCase CollapseCases[] = {
    {"run above the removed cell",
     {"...1......", "...2......", "...3......", "..745....."},
     4,
     12,
     {"..........", "...1......", "...2......", "..735....."},
     4},
    {"removed cell in the middle of the run",
     {"...1......", "...2......", "...3......", "..745....."},
     4,
     10,
     {"..........", "...1......", "...3......", "..745....."},
     2},
    {"removed cell is the top of the run",
     {"...1......", "...2......", "..73......"},
     4,
     10,
     {"..........", "...2......", "..73......"},
     1},
    {"full column, removed in row 5",
     {"...1......", "...2......", "...3......", "...4......", "...5......", "...6......",
      "...7......", "...8......", "...9......", "...0......", "...1......", "..72......"},
     4,
     5,
     {"..........", "...1......", "...2......", "...3......", "...4......", "...6......",
      "...7......", "...8......", "...9......", "...0......", "...1......", "..72......"},
     4},
    {"row 1 is only emptied",
     {"...1......", "...2......", "...3......", "...4......", "...5......", "...6......",
      "...7......", "...8......", "...9......", "...0......", "...1......", "..72......"},
     4,
     1,
     {"..........", "...2......", "...3......", "...4......", "...5......", "...6......",
      "...7......", "...8......", "...9......", "...0......", "...1......", "..72......"},
     0},
};

TEST(CollapseColumnTest, TheRunAboveTheRemovedCellDropsOneRow) {
    for (const CollapseCase& c : CollapseCases) {
        Tank tank = tankFrom(c.before);
        // For the first case the run 1, 2, 3 and the empty cell over it are copied, which makes 4.
        // In a full column no empty cell lies above, so removing row 5 copies only rows 1 to 4,
        // and row 1 is emptied without being counted.
        EXPECT_EQ(collapseColumn(tank, c.column, c.removedRow), c.moved) << c.name;
        // All twelve rows are compared, so a change in a neighbouring column or below the removed
        // cell fails too.
        EXPECT_EQ(pictureOf(tank), wholePicture(c.after)) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
