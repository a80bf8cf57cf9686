#include "page/change_tracker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorvel {

namespace {

// The first place where two rows of page bytes differ, and the place after the last, which must
// exist. They are compared eight bytes at a time: a falling block changes a few dozen pixels in
// the middle of rows that are 640 bytes long.
int firstDifference(const Colour* a, const Colour* b) {
    int at = 0;
    for (std::uint64_t x = 0, y = 0; at + 8 <= ScreenWidth; at += 8) {
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y)
            break;
    }
    while (a[at] == b[at])
        ++at;
    return at;
}

int endOfDifference(const Colour* a, const Colour* b) {
    int end = ScreenWidth;
    for (std::uint64_t x = 0, y = 0; end >= 8; end -= 8) {
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y)
            break;
    }
    while (a[end - 1] == b[end - 1])
        --end;
    return end;
}

const Colour* rowOf(const Colour* page, int row) {
    return page + static_cast<std::size_t>(row) * ScreenWidth;
}

}  // namespace

ChangeTracker::ChangeTracker() : remembered_(PageBytes) {}

PageArea ChangeTracker::compare(std::span<const Colour, PageBytes> page) {
    if (!remembering_) {
        for (int y = 0; y < ScreenHeight; ++y)
            rows_[static_cast<std::size_t>(y)] = PageArea{0, y, ScreenWidth, y + 1};
        return WholePage;
    }
    // The whole page is compared at every picture. The Screen's own drawing knows the rectangles
    // it touches and could narrow this, but a drawing command writes a page from outside without
    // saying where, so a scan is the answer that is always right.
    PageArea area{ScreenWidth, ScreenHeight, 0, 0};
    for (int y = 0; y < ScreenHeight; ++y) {
        const Colour* now = rowOf(page.data(), y);
        const Colour* before = rowOf(remembered_.data(), y);
        PageArea& row = rows_[static_cast<std::size_t>(y)];
        // Whole rows compare fastest as blocks of memory; only the rows that differ are searched
        // for their first and last differing column.
        if (std::memcmp(now, before, ScreenWidth) == 0) {
            row = PageArea{};
            continue;
        }
        row = PageArea{firstDifference(now, before), y, endOfDifference(now, before), y + 1};
        area.left = std::min(area.left, row.left);
        area.right = std::max(area.right, row.right);
        area.top = std::min(area.top, y);
        area.bottom = y + 1;
    }
    return area.empty() ? PageArea{} : area;
}

void ChangeTracker::remember(std::span<const Colour, PageBytes> page) {
    for (const PageArea& row : rows_) {
        if (row.empty())
            continue;
        const std::size_t start = static_cast<std::size_t>(row.top) * ScreenWidth + row.left;
        std::memcpy(remembered_.data() + start, page.data() + start,
                    static_cast<std::size_t>(row.right - row.left));
    }
    remembering_ = true;
}

PageArea ChangeTracker::update(std::span<const Colour, PageBytes> page) {
    const PageArea area = compare(page);
    remember(page);
    return area;
}

}  // namespace quorvel
