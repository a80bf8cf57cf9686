#pragma once

#include <array>
#include <memory>
#include <span>

#include "page/page_memory.h"
#include "services/image.h"
#include "services/screen.h"

namespace quorvel {

// A rectangle of a 640 x 350 page: columns left to below right, rows top to below bottom.
struct PageArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PageArea&) const = default;
};

inline constexpr PageArea WholePage{0, 0, ScreenWidth, ScreenHeight};

// What changed on a page since the page was last shown, for a backend that sends only that much
// of each picture on. The tracker keeps its own copy of the page as it was remembered last; a
// backend compares each new page with it, uses the answer (and the remembered page, which still
// shows the old picture until remember()), and then remembers the new page. Until a page is
// remembered, and again after forget(), every pixel counts as changed.
class ChangeTracker {
  public:
    ChangeTracker();

    // The smallest rectangle that holds every pixel in which the page differs from the one
    // remembered, empty when there is none. Each row's own changed columns are kept for
    // changedInRow() until the next comparison.
    PageArea compare(std::span<const Colour, PageBytes> page);
    // The changed pixels of one page row at the last comparison: the row's rectangle, empty when
    // the row did not change.
    PageArea changedInRow(int row) const {
        return row >= compared_.top && row < compared_.bottom ? rows_[static_cast<std::size_t>(row)]
                                                              : PageArea{};
    }
    // Remembers the page that was compared last, which must not have changed since: only the
    // pixels the comparison found changed are copied.
    void remember(std::span<const Colour, PageBytes> page);
    // compare() and then remember().
    PageArea update(std::span<const Colour, PageBytes> page);
    // Starts over, as a new picture that shows nothing yet must: the next comparison reports the
    // whole page.
    void forget() { remembering_ = false; }

    bool remembersPage() const { return remembering_; }
    // The page as last remembered (zeros before the first).
    std::span<const Colour, PageBytes> remembered() const {
        return std::span<const Colour, PageBytes>(remembered_.get(), PageBytes);
    }

  private:
    PageArea scan(std::span<const Colour, PageBytes> page, bool andRemember);

    std::unique_ptr<Colour[]> remembered_;
    // Each row's changed columns at the last comparison, read only inside compared_.
    std::array<PageArea, ScreenHeight> rows_;
    PageArea compared_;  // what the last comparison found
    bool remembering_ = false;
};

}  // namespace quorvel
