/*
 * Builds reference pages in plain memory and counts where they differ from what a screen showed.
 * Text goes through a lookup from character to atlas image, which drawableText also uses to check
 * wording without drawing it. Page coordinates start at 1 and both corners of a rectangle are
 * included; nothing is clipped, so callers must stay inside the page.
 */
#include "tests/screens/expected_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace quorvel::testing {

namespace {

const Image* imageOf(const GlyphAtlas& atlas, char c) {
    const auto code = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    const auto at = std::find(GlyphCharacters.begin(), GlyphCharacters.end(), code);
    return at == GlyphCharacters.end() ? nullptr : &atlas[at - GlyphCharacters.begin()];
}

}  // namespace

void ExpectedPage::fill(int x1, int y1, int x2, int y2, Colour colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            at(x, y) = colour;
}

void ExpectedPage::put(const Image& image, int x, int y) {
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            at(x + column, y + row) = image.at(column, row);
}

void ExpectedPage::text(const GlyphAtlas& atlas, std::string_view line, int x, int y) {
    for (char c : line) {
        const Image* image = imageOf(atlas, c);
        if (image == nullptr) {
            ADD_FAILURE() << "no image for '" << c << "' in \"" << line << "\"";
        } else {
            put(*image, x, y);
        }
        x += GlyphSize;
    }
}

std::size_t differencesIn(const std::vector<Colour>& a, const std::vector<Colour>& b, Area area) {
    std::size_t count = 0;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            // Turns coordinates that start at 1 into an index that starts at 0, so (1, 1) is
            // element 0 and (1, 2) is element ScreenWidth.
            const std::size_t i = static_cast<std::size_t>((y - 1) * ScreenWidth + (x - 1));
            count += a[i] != b[i];
        }
    return count;
}

bool drawableText(std::string_view line) {
    // An empty atlas is enough, since only the presence of an image matters and its pixels are not
    // read.
    GlyphAtlas none{};
    return std::all_of(line.begin(), line.end(),
                       [&](char c) { return imageOf(none, c) != nullptr; });
}

}  // namespace quorvel::testing
