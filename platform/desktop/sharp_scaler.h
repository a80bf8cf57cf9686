#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/picture_layout.h"
#include "platform/page_memory.h"

namespace quorvel::desktop {

// The sharp scaling of PictureLayout done on the processor, for renderers without a GPU: the
// nearest-neighbour prescale and the linear step folded into one pass, in which each picture
// pixel blends at most two page rows and two page columns. Building the picture at its final
// size lets a software renderer copy it without scaling.
class SharpScaler {
  public:
    void configure(const PictureLayout& layout);
    PixelSize size() const { return size_; }

    // Fills the picture (rows pitchPixels apart) from a page of colour indices. Only the page
    // rows that changed since the last call are scaled again.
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

    PixelSize size_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<std::uint32_t> wideRows_;  // each page row already widened to the picture width
    std::vector<std::uint32_t> picture_;   // the whole picture as last built
    std::vector<Colour> lastPage_;
    std::vector<bool> rowChanged_;
    bool built_ = false;
};

}  // namespace quorvel::desktop
