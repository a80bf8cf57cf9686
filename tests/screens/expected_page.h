#pragma once

#include <string_view>
#include <vector>

#include "assets/glyph_atlas.h"
#include "page/page_memory.h"
#include "services/screen.h"

namespace quorvel::testing {

// A page built up pixel by pixel from a layout, to compare with what a screen drew.
struct ExpectedPage {
    std::vector<Colour> pixels = std::vector<Colour>(PageBytes, 0);

    Colour& at(int x, int y) { return pixels[(y - 1) * ScreenWidth + (x - 1)]; }
    void fill(int x1, int y1, int x2, int y2, Colour colour);
    void put(const Image& image, int x, int y);
    // Upper-cased, ten pixels per character; a character without an image fails the test.
    void text(const GlyphAtlas& atlas, std::string_view line, int x, int y);
};

struct Area {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The number of pixels inside the area that differ between two pages.
std::size_t differencesIn(const std::vector<Colour>& a, const std::vector<Colour>& b, Area area);

inline constexpr Area WholePage{1, 1, ScreenWidth, ScreenHeight};

// Whether every character has an image (small letters count as their capitals).
bool drawableText(std::string_view line);

}  // namespace quorvel::testing
