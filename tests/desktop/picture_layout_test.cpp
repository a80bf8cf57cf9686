/*
 * Checks where a 640 by 350 page lands in a window and how its colour indices become 32-bit
 * pixels. layoutPicture returns both the final rectangle and the whole-multiple size the page is
 * enlarged to first; wholeMultiple tells whether a linear scaling step remains between them.
 */
#include "backends/desktop/picture_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/desktop/palette_conversion.h"
#include "page/palette.h"

namespace quorvel::desktop {
namespace {

// The picture is given as x, y, width and height within the output.
struct LayoutCase {
    PixelSize output;
    bool squarePixels;
    PixelRect picture;
    PixelSize prescaled;
};

TEST(PictureLayout, FitsTheShapeCentredAndPrescalesByWholeMultiples) {
    // Each direction of the prescaled size rounds up by itself: a 1440 x 1080 picture is 2.25 by
    // 3.09 pages, so 3 x 640 = 1920 and 4 x 350 = 1400. Halves in the centring round down: (400 -
    // 175) / 2 gives 112.
    const LayoutCase cases[] = {
        // 4:3: each page line is 480 / 350 = 1.37 window lines.
        {{640, 480}, false, {0, 0, 640, 480}, {640, 700}},
        {{1280, 960}, false, {0, 0, 1280, 960}, {1280, 1050}},
        // Wider than 4:3: black bands left and right.
        {{1920, 1080}, false, {240, 0, 1440, 1080}, {1920, 1400}},
        // Taller than 4:3: bands above and below.
        {{1280, 1024}, false, {0, 32, 1280, 960}, {1280, 1050}},
        // Smaller than the page: shrunk, never below one multiple.
        {{320, 240}, false, {0, 0, 320, 240}, {640, 350}},
        // Square pixels keep to whole multiples, centred in what is left over.
        {{640, 350}, true, {0, 0, 640, 350}, {640, 350}},
        {{1920, 1080}, true, {0, 15, 1920, 1050}, {1920, 1050}},
        {{1300, 1000}, true, {10, 150, 1280, 700}, {1280, 700}},
        {{320, 400}, true, {0, 112, 320, 175}, {640, 350}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.output.width << " x " << c.output.height
                                          << (c.squarePixels ? " square" : " 4:3"));
        const PictureLayout layout = layoutPicture(c.output, c.squarePixels);
        EXPECT_EQ(layout.picture, c.picture);
        EXPECT_EQ(layout.prescaled, c.prescaled);
    }
}

TEST(PictureLayout, OnlyWholeMultiplesSkipTheLinearStep) {
    EXPECT_TRUE(layoutPicture({1280, 700}, true).wholeMultiple());
    EXPECT_FALSE(layoutPicture({640, 480}, false).wholeMultiple());
    // Here the picture is 320 x 175, smaller than the unenlarged page, so it still has to be
    // scaled down.
    EXPECT_FALSE(layoutPicture({320, 400}, true).wholeMultiple());
}

TEST(PictureLayout, DefaultScaleIsTheLargestWindowThatFits) {
    EXPECT_EQ(defaultScale({1920, 1016}, false), 2);  // 1280 x 960
    EXPECT_EQ(defaultScale({1920, 1016}, true), 2);   // 1280 x 700; 1920 x 1050 is too tall
    // Scale 4 is 2560 x 1920; scale 5 would be 3200 x 2400, taller than 2100.
    EXPECT_EQ(defaultScale({3840, 2100}, false), 4);
    EXPECT_EQ(defaultScale({800, 400}, false), 1);  // never below 1
    EXPECT_EQ(windowSize(3, false), (PixelSize{1920, 1440}));
    EXPECT_EQ(windowSize(2, true), (PixelSize{1280, 700}));
}

TEST(PaletteConversion, EveryIndexBecomesItsOpaqueColourAndRowsFollowThePitch) {
    std::vector<Colour> page(PageBytes);
    // The index changes every seven pixels and shifts from row to row, so every row holds all 16
    // indices and a wrongly placed row shows up.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<Colour>((i / 7 + i / 640) % 16);
    // Wider than the page's 640, leaving 60 entries at the end of each row that the conversion
    // must not write.
    constexpr int Pitch = 700;
    // Its top byte is not 0xFF, so it can never equal an opaque pixel.
    constexpr std::uint32_t Untouched = 0x12345678;
    std::vector<std::uint32_t> picture(Pitch * 350, Untouched);
    convertPage(std::span<const Colour, PageBytes>(page.data(), PageBytes), picture.data(), Pitch);
    for (int row = 0; row < 350; row += 7) {
        for (int column = 0; column < Pitch; ++column) {
            const std::uint32_t got = picture[row * Pitch + column];
            if (column >= 640) {
                ASSERT_EQ(got, Untouched) << "beyond the row at " << column << ", " << row;
            } else {
                // The page advances 640 entries a row and the picture 700, so the two need
                // separate index sums.
                ASSERT_EQ(got, 0xFF000000u | PaletteRgb[page[row * 640 + column]])
                    << column << ", " << row;
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::desktop
