#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

// A palette index 0 to 15 of the 16-colour display.
using Colour = std::uint8_t;

// A rectangle of pixels taken from a page; a plain value that can be put any number of times.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // row by row from the top-left pixel

    Colour at(int column, int row) const { return pixels[row * width + column]; }
    bool empty() const { return pixels.empty(); }
};

// How putImage combines an image pixel with the page pixel beneath it.
enum class PutMode { Copy, InvertedCopy, Xor };

}  // namespace quorvel
