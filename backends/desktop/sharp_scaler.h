#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backends/desktop/picture_layout.h"
#include "page/change_tracker.h"
#include "page/page_memory.h"

namespace quorvel::desktop {

// The sharp scaling of PictureLayout done on the processor, for renderers without a GPU: the
// nearest-neighbour prescale and the linear step folded into one pass, in which each picture
// pixel blends at most two page rows and two page columns. Building the picture at its final
// size lets it go to the window without further scaling, and knowing which rows changed lets a
// present send only those. Only the page's rows widened to the picture's width are held; each
// picture row is made from one or two of them as it is written out, so the scaler keeps no
// second copy of a window-sized picture.
// A run of picture rows, first included and end not.
struct RowBand {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
    int count() const { return empty() ? 0 : end - first; }
    bool operator==(const RowBand&) const = default;
};

// The picture pixels that may differ after an update: its rows, and the columns from `left` up to
// `right` (not included).
struct PictureArea {
    RowBand rows;
    int left = 0;
    int right = 0;
    bool empty() const { return rows.empty() || right <= left; }
    bool operator==(const PictureArea&) const = default;
};

class SharpScaler {
  public:
    void configure(const PictureLayout& layout);
    PixelSize size() const { return size_; }

    // Brings the scaler up to date with a page of colour indices, widening again only the parts
    // of page rows that changed since the last update, and returns the area of the picture that
    // may now differ: every row and every column that samples a changed page pixel, blended ones
    // included. The first update after configure() changes the whole picture.
    PictureArea update(std::span<const Colour, PageBytes> page);
    // Writes the area's pixels, 0xAARRGGBB with opaque alpha, to a picture of the same width
    // whose rows are pitchPixels apart (pixel x of row y at picture + y * pitchPixels + x).
    void copyArea(PictureArea area, std::uint32_t* picture, int pitchPixels) const;
    // copyArea() of whole rows.
    void copyRows(RowBand rows, std::uint32_t* picture, int pitchPixels) const;

    // Fills the whole picture (rows pitchPixels apart) from a page: update() then copyRows().
    void render(std::span<const Colour, PageBytes> page, std::uint32_t* picture, int pitchPixels);

  private:
    // One output row or column: the two page rows or columns it blends, and the weight of the
    // second in 256ths.
    struct Tap {
        int first;
        int second;
        unsigned weight;
    };
    static std::vector<Tap> taps(int outputs, int prescaled, int pageSize);
    // The picture columns that sample a page column from `left` to `right`, both included.
    RowBand pictureColumnsOf(int left, int right) const;

    PixelSize size_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<std::uint32_t> wideRows_;  // each page row already widened to the picture width
    ChangeTracker page_;                   // the page the picture was last built from
};

}  // namespace quorvel::desktop
