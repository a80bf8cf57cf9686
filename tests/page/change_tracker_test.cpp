#include <gtest/gtest.h>

#include <vector>

#include "page/change_tracker.h"
#include "services/screen.h"

namespace quorvel::web {
namespace {

std::span<const Colour, PageBytes> whole(const std::vector<Colour>& page) {
    return std::span<const Colour, PageBytes>(page.data(), PageBytes);
}

TEST(ChangedAreaTest, TheSamePageHasNoChangedArea) {
    std::vector<Colour> page(PageBytes, 3);
    EXPECT_EQ(changedArea(whole(page), whole(page)), std::nullopt);
}

// Pixels changed at the given places; the area must hold exactly them, including the page's
// first and last rows and columns.
TEST(ChangedAreaTest, TheAreaIsTheSmallestRectangleAroundEveryChange) {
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
    };
    for (const Case& c : cases) {
        std::vector<Colour> before(PageBytes, 1);
        std::vector<Colour> after = before;
        for (const auto& [x, y] : c.changed)
            after[static_cast<std::size_t>(y) * ScreenWidth + x] = 9;
        EXPECT_EQ(changedArea(whole(before), whole(after)), c.area) << c.changed.size();
    }
}

}  // namespace
}  // namespace quorvel::web
