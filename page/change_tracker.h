#pragma once

#include <optional>
#include <span>

#include "page/page_memory.h"
#include "services/image.h"

namespace quorvel::web {

// A rectangle of a 640 x 350 page: columns left to below right, rows top to below bottom.
struct PageArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PageArea&) const = default;
};

// The smallest rectangle that holds every pixel in which the two pages differ, or nullopt when
// they are the same. A present sends only this much to the page's canvas.
std::optional<PageArea> changedArea(std::span<const Colour, PageBytes> before,
                                    std::span<const Colour, PageBytes> after);

}  // namespace quorvel::web
