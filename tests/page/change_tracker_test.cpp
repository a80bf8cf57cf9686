#include "page/change_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

std::span<const Colour, PageBytes> whole(const std::vector<Colour>& page) {
    return std::span<const Colour, PageBytes>(page.data(), PageBytes);
}

std::vector<Colour> changed(std::vector<Colour> page, int x, int y) {
    page[static_cast<std::size_t>(y) * ScreenWidth + x] = 9;
    return page;
}

TEST(ChangeTrackerTest, TheFirstPageIsChangedWholeAndTheSamePageAgainNotAtAll) {
    const std::vector<Colour> page(PageBytes, 3);
    ChangeTracker tracker;
    EXPECT_EQ(tracker.update(whole(page)), WholePage);
    EXPECT_EQ(tracker.changedInRow(349), (PageArea{0, 349, 640, 350}));
    EXPECT_TRUE(tracker.update(whole(page)).empty());
    EXPECT_TRUE(tracker.changedInRow(0).empty());
}

// Pixels changed at the given places; the area must hold exactly them, including the page's
// first and last rows and columns and either side of the groups of eight bytes that rows are
// compared in, and each row's own columns must be exactly its changes.
TEST(ChangeTrackerTest, TheAreaIsTheSmallestRectangleAroundEveryChange) {
    struct Case {
        std::vector<std::pair<int, int>> changed;
        PageArea area;
    };
    const Case cases[] = {
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{639, 349}}, {639, 349, 640, 350}},
        {{{0, 349}, {639, 0}}, {0, 0, 640, 350}},
        {{{100, 40}, {90, 42}, {120, 41}}, {90, 40, 121, 43}},
        {{{5, 10}, {5, 200}}, {5, 10, 6, 201}},
        {{{7, 3}, {8, 3}}, {7, 3, 9, 4}},
        {{{631, 3}, {632, 3}}, {631, 3, 633, 4}},
    };
    for (const Case& c : cases) {
        const std::vector<Colour> before(PageBytes, 1);
        std::vector<Colour> after = before;
        for (const auto& [x, y] : c.changed)
            after = changed(after, x, y);
        ChangeTracker tracker;
        tracker.update(whole(before));
        EXPECT_EQ(tracker.update(whole(after)), c.area) << c.changed.size();
        for (int y = 0; y < ScreenHeight; ++y) {
            PageArea row{ScreenWidth, y, 0, y + 1};
            for (const auto& [changedX, changedY] : c.changed) {
                if (changedY == y) {
                    row.left = std::min(row.left, changedX);
                    row.right = std::max(row.right, changedX + 1);
                }
            }
            if (row.empty())
                EXPECT_TRUE(tracker.changedInRow(y).empty()) << "row " << y;
            else
                EXPECT_EQ(tracker.changedInRow(y), row) << "row " << y;
        }
    }
}

// A film compares each picture with the last one it wrote, not with pictures that came and went
// before their frame; and a picture that starts over shows the whole page again.
TEST(ChangeTrackerTest, ComparesWithThePageLastRememberedUntilItForgets) {
    const std::vector<Colour> first(PageBytes, 1);
    const std::vector<Colour> passing = changed(first, 10, 20);
    const std::vector<Colour> next = changed(first, 300, 100);
    ChangeTracker tracker;
    tracker.update(whole(first));
    EXPECT_EQ(tracker.compare(whole(passing)), (PageArea{10, 20, 11, 21}));
    EXPECT_EQ(tracker.compare(whole(next)), (PageArea{300, 100, 301, 101}));
    EXPECT_EQ(tracker.remembered()[20 * ScreenWidth + 10], 1);
    tracker.remember(whole(next));
    EXPECT_EQ(tracker.remembered()[100 * ScreenWidth + 300], 9);

    tracker.forget();
    EXPECT_FALSE(tracker.remembersPage());
    EXPECT_EQ(tracker.update(whole(next)), WholePage);
    EXPECT_TRUE(tracker.remembersPage());
    EXPECT_EQ(tracker.update(whole(passing)), (PageArea{10, 20, 301, 101}));
}

}  // namespace
}  // namespace quorvel
