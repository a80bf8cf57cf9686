/*
 * Scales a page of colour indices to the picture in two steps, across first and then down.
 * configure() works out which page rows and columns each picture row and column samples. update()
 * widens the changed page rows into wideRows_ and reports the area to redraw, and copyArea()
 * blends those widened rows into the caller's pixels. configure() must come first and update()
 * before any copy, since copying reads only what the last update left in wideRows_.
 */
#include "backends/desktop/sharp_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "page/palette.h"
#include "services/screen.h"

namespace quorvel::desktop {

namespace {

// The weight runs from 0 to 256. Red and blue share one multiplication: as the two weights add up
// to 256, blue's sum is at most 255 * 256 = 0xFF00 and cannot carry into red, and the whole stays
// within 32 bits. Fractions are cut off: 0 blended with 255 at weight 64 gives 16320 >> 8 = 63.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned weight) {
    const std::uint32_t redBlue =
        ((a & 0xFF00FFu) * (256 - weight) + (b & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t green = ((a & 0x00FF00u) * (256 - weight) + (b & 0x00FF00u) * weight) >> 8;
    return 0xFF000000u | (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// Branch-free and on pointers that cannot overlap, so the compiler blends several pixels at
// once; a pixel blended with its own colour comes out unchanged.
void blendRow(std::uint32_t* __restrict built, const std::uint32_t* __restrict first,
              const std::uint32_t* __restrict second, std::size_t width, unsigned weight) {
    for (std::size_t x = 0; x < width; ++x)
        built[x] = blend(first[x], second[x], weight);
}

}  // namespace

// prescaled must be a positive whole multiple of pageSize, or the divisions by multiple could
// divide by zero or run past the page. With pageSize 4, prescaled 8 and 6 outputs, multiple is 2:
// output 1 samples at 1.5, between prescaled pixels 1 and 2, and so blends page pixels 0 and 1 at
// weight 128, while output 0 samples at 0.17, wholly inside page pixel 0.
std::vector<SharpScaler::Tap> SharpScaler::taps(int outputs, int prescaled, int pageSize) {
    const int multiple = prescaled / pageSize;
    std::vector<Tap> result(static_cast<std::size_t>(outputs));
    for (int i = 0; i < outputs; ++i) {
        // The linear step samples the prescaled picture at the centre of each output pixel.
        const double at = std::clamp((i + 0.5) * prescaled / outputs - 0.5, 0.0,
                                     static_cast<double>(prescaled - 1));
        const int below = static_cast<int>(std::floor(at));
        const int above = std::min(below + 1, prescaled - 1);
        const int first = below / multiple;
        const int second = above / multiple;
        unsigned weight =
            first == second ? 0u : static_cast<unsigned>(std::lround((at - below) * 256));
        // A weight that rounds to nothing or to everything samples one page row alone, and must
        // not count as depending on the other when changed rows are traced to the picture.
        if (weight == 0)
            result[static_cast<std::size_t>(i)] = Tap{first, first, 0};
        else if (weight == 256)
            result[static_cast<std::size_t>(i)] = Tap{second, second, 0};
        else
            result[static_cast<std::size_t>(i)] = Tap{first, second, weight};
    }
    return result;
}

void SharpScaler::configure(const PictureLayout& layout) {
    const PixelSize size{layout.picture.width, layout.picture.height};
    // An unchanged size keeps the widened rows and the tracked page, so the next update() still
    // handles changes alone.
    if (size == size_ && !columns_.empty())
        return;
    size_ = size;
    columns_ = taps(size.width, layout.prescaled.width, ScreenWidth);
    rows_ = taps(size.height, layout.prescaled.height, ScreenHeight);
    wideRows_.assign(static_cast<std::size_t>(size.width) * ScreenHeight, 0);
    // The widened rows were just zeroed; without this, page rows that stayed the same would never
    // be filled in again.
    page_.forget();
}

// With the taps (0,0) (0,1) (1,1) (2,2), a change in page column 1 gives the band 1 to 3, end not
// included: the first tap whose second reaches 1, up to the first tap whose first passes it.
RowBand SharpScaler::pictureColumnsOf(int left, int right) const {
    // Both page columns of the taps grow with the picture column.
    const auto from = std::partition_point(columns_.begin(), columns_.end(),
                                           [&](const Tap& tap) { return tap.second < left; });
    const auto to = std::partition_point(from, columns_.end(),
                                         [&](const Tap& tap) { return tap.first <= right; });
    return {static_cast<int>(from - columns_.begin()), static_cast<int>(to - columns_.begin())};
}

PictureArea SharpScaler::update(std::span<const Colour, PageBytes> page) {
    // The first update after configure() finds every row changed, as the tracker was left.
    const PageArea changed = page_.update(page);
    if (changed.empty())
        return {};
    std::array<std::uint32_t, ScreenWidth> argb{};
    const std::size_t width = static_cast<std::size_t>(size_.width);
    for (int row = changed.top; row < changed.bottom; ++row) {
        const PageArea columnsChanged = page_.changedInRow(row);
        if (columnsChanged.empty())
            continue;
        // Only the picture columns that sample a changed pixel are widened again, from the page
        // columns they blend.
        const RowBand columns = pictureColumnsOf(columnsChanged.left, columnsChanged.right - 1);
        // A picture smaller than the prescaled size may sample none of the changed columns.
        if (columns.empty())
            continue;
        const Colour* source = page.data() + row * ScreenWidth;
        // The taps ascend, so these two bound every page column read below; entries of argb
        // outside them may be left from an earlier row.
        const int from = columns_[static_cast<std::size_t>(columns.first)].first;
        const int to = columns_[static_cast<std::size_t>(columns.end - 1)].second;
        for (int column = from; column <= to; ++column)
            argb[column] = 0xFF000000u | PaletteRgb[source[column] & 15];
        std::uint32_t* wide = &wideRows_[row * width];
        for (int x = columns.first; x < columns.end; ++x) {
            const Tap& tap = columns_[static_cast<std::size_t>(x)];
            wide[x] = tap.weight == 0 ? argb[tap.first]
                                      : blend(argb[tap.first], argb[tap.second], tap.weight);
        }
    }
    const auto rowChanged = [&](int row) { return !page_.changedInRow(row).empty(); };
    // Starts empty and grows into one run from the first affected row to the last, unaffected rows
    // between them included.
    RowBand rows{size_.height, 0};
    for (int y = 0; y < size_.height; ++y) {
        const Tap& tap = rows_[static_cast<std::size_t>(y)];
        if (!rowChanged(tap.first) && !rowChanged(tap.second))
            continue;
        rows.first = std::min(rows.first, y);
        rows.end = y + 1;
    }
    const RowBand columns = pictureColumnsOf(changed.left, changed.right - 1);
    return {rows, columns.first, columns.end};
}

// The widened rows are already blended across, so only the blend down is left. The picture pointer
// is the picture's top left corner, not the area's, and its pixels must not overlap wideRows_.
void SharpScaler::copyArea(PictureArea area, std::uint32_t* picture, int pitchPixels) const {
    const std::size_t width = static_cast<std::size_t>(size_.width);
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, size_.width);
    if (right <= left)
        return;
    const std::size_t count = static_cast<std::size_t>(right - left);
    for (int y = std::max(area.rows.first, 0); y < std::min(area.rows.end, size_.height); ++y) {
        const Tap& tap = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* built = picture + static_cast<std::ptrdiff_t>(y) * pitchPixels + left;
        const std::uint32_t* first = &wideRows_[tap.first * width + left];
        const std::uint32_t* second = &wideRows_[tap.second * width + left];
        if (tap.weight == 0) {
            std::memcpy(built, first, count * sizeof(std::uint32_t));
        } else {
            blendRow(built, first, second, count, tap.weight);
        }
    }
}

void SharpScaler::copyRows(RowBand rows, std::uint32_t* picture, int pitchPixels) const {
    copyArea({rows, 0, size_.width}, picture, pitchPixels);
}

void SharpScaler::render(std::span<const Colour, PageBytes> page, std::uint32_t* picture,
                         int pitchPixels) {
    // The returned area is not needed, as the caller's picture may hold anything and is written in
    // full.
    update(page);
    copyRows({0, size_.height}, picture, pitchPixels);
}

}  // namespace quorvel::desktop
