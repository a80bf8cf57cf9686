#include "page/change_tracker.h"

#include <algorithm>
#include <cstring>

#include "services/screen.h"

namespace quorvel::web {

std::optional<PageArea> changedArea(std::span<const Colour, PageBytes> before,
                                    std::span<const Colour, PageBytes> after) {
    // Whole rows compare fastest as blocks of memory; only the rows that differ are searched
    // for their first and last differing column.
    std::optional<PageArea> area;
    for (int y = 0; y < ScreenHeight; ++y) {
        const Colour* was = before.data() + static_cast<std::size_t>(y) * ScreenWidth;
        const Colour* now = after.data() + static_cast<std::size_t>(y) * ScreenWidth;
        if (std::memcmp(was, now, ScreenWidth) == 0)
            continue;
        int left = 0;
        while (was[left] == now[left])
            ++left;
        int right = ScreenWidth;
        while (was[right - 1] == now[right - 1])
            --right;
        if (!area) {
            area = PageArea{left, y, right, y + 1};
        } else {
            area->left = std::min(area->left, left);
            area->right = std::max(area->right, right);
            area->bottom = y + 1;
        }
    }
    return area;
}

}  // namespace quorvel::web
