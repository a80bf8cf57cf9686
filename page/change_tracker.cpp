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

}  // namespace

ChangeTracker::ChangeTracker() : remembered_(std::make_unique<Colour[]>(PageBytes)) {}

PageArea ChangeTracker::compare(std::span<const Colour, PageBytes> page) {
    return scan(page, false);
}

PageArea ChangeTracker::update(std::span<const Colour, PageBytes> page) {
    return scan(page, true);
}

PageArea ChangeTracker::scan(std::span<const Colour, PageBytes> page, bool andRemember) {
    if (!remembering_) {
        for (int y = 0; y < ScreenHeight; ++y)
            rows_[static_cast<std::size_t>(y)] = PageArea{0, y, ScreenWidth, y + 1};
        compared_ = WholePage;
        if (andRemember) {
            std::memcpy(remembered_.get(), page.data(), PageBytes);
            remembering_ = true;
        }
        return compared_;
    }
    // The whole page is compared at every picture. The Screen's own drawing knows the rectangles
    // it touches and could narrow this, but a drawing command writes a page from outside without
    // saying where, so a scan is the answer that is always right.
    int left = ScreenWidth;
    int top = ScreenHeight;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * ScreenWidth;
        const Colour* now = page.data() + start;
        Colour* before = remembered_.get() + start;
        // Whole rows compare fastest as blocks of memory; only the rows that differ are searched
        // for their first and last differing column.
        if (std::memcmp(now, before, ScreenWidth) == 0)
            continue;
        // Only the rows between the first change and the last are read back, so only the
        // unchanged rows among them are marked, and a page that did not change costs no writes.
        for (int unchanged = bottom > 0 ? bottom : y; unchanged < y; ++unchanged)
            rows_[static_cast<std::size_t>(unchanged)] = PageArea{};
        const PageArea row{firstDifference(now, before), y, endOfDifference(now, before), y + 1};
        rows_[static_cast<std::size_t>(y)] = row;
        // A row copied as soon as it is found is copied while it is still in the cache.
        if (andRemember)
            std::memcpy(before + row.left, now + row.left,
                        static_cast<std::size_t>(row.right - row.left));
        left = std::min(left, row.left);
        right = std::max(right, row.right);
        top = std::min(top, y);
        bottom = y + 1;
    }
    compared_ = bottom == 0 ? PageArea{} : PageArea{left, top, right, bottom};
    return compared_;
}

void ChangeTracker::remember(std::span<const Colour, PageBytes> page) {
    for (int y = compared_.top; y < compared_.bottom; ++y) {
        const PageArea& row = rows_[static_cast<std::size_t>(y)];
        if (row.empty())
            continue;
        const std::size_t start = static_cast<std::size_t>(row.top) * ScreenWidth + row.left;
        std::memcpy(remembered_.get() + start, page.data() + start,
                    static_cast<std::size_t>(row.right - row.left));
    }
    remembering_ = true;
}

}  // namespace quorvel
