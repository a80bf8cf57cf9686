#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

// A palette index 0 to 15 of the 16-colour display.
using Colour = std::uint8_t;

// The one rule for a byte on a page that is not a colour index (a drawing command may leave any
// byte there): only its low four bits count, as on a display of four bit planes. Every backend
// sees pages after this rule has been applied.
constexpr Colour colourIndex(std::uint8_t byte) {
    return static_cast<Colour>(byte & 15);
}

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
