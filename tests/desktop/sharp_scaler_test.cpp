#include "platform/desktop/sharp_scaler.h"

#include <gtest/gtest.h>

#include "platform/page_screen.h"
#include "platform/png_writer.h"

namespace quorvel::desktop {
namespace {

std::uint32_t argbOf(Colour colour) {
    return 0xFF000000u | PaletteRgb[colour];
}

struct Scaled {
    PixelSize size;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * size.width + x]; }
};

Scaled scale(SharpScaler& scaler, const PageScreen& screen) {
    Scaled result{scaler.size(), {}};
    result.pixels.assign(static_cast<std::size_t>(result.size.width) * result.size.height, 0);
    scaler.render(screen.shownPixels(), result.pixels.data(), result.size.width);
    return result;
}

void drawStripes(PageScreen& screen) {
    for (int colour = 0; colour < 16; ++colour)
        screen.fillBox(1 + colour * 40, 1, 40 + colour * 40, 350, static_cast<Colour>(colour));
    for (int y = 1; y <= 350; y += 3)
        screen.fillBox(1, y, 640, y, 15);
}

TEST(SharpScaler, AWholeMultipleIsPlainPixelRepetition) {
    PageMemory memory;
    PageScreen screen(memory);
    drawStripes(screen);
    SharpScaler scaler;
    scaler.configure(layoutPicture({1280, 700}, true));
    const Scaled picture = scale(scaler, screen);
    ASSERT_EQ(picture.size, (PixelSize{1280, 700}));
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(picture.at(x, y), argbOf(screen.shownPixels()[(y / 2) * 640 + x / 2]))
                << x << ", " << y;
        }
    }
}

TEST(SharpScaler, FourByThreeRowsAreSharpOrBlendTwoNeighbours) {
    PageMemory memory;
    PageScreen screen(memory);
    drawStripes(screen);
    SharpScaler scaler;
    scaler.configure(layoutPicture({640, 480}, false));
    const Scaled picture = scale(scaler, screen);
    int sharpRows = 0;
    for (int y = 0; y < 480; ++y) {
        // The page row under the centre of this picture row, and its neighbours.
        const int row = static_cast<int>((y + 0.5) * 350 / 480);
        const std::uint32_t here = argbOf(screen.shownPixels()[row * 640 + 100]);
        const std::uint32_t got = picture.at(100, y);
        if (got == here) {
            ++sharpRows;
            continue;
        }
        const std::uint32_t above = argbOf(screen.shownPixels()[std::max(row - 1, 0) * 640 + 100]);
        const std::uint32_t below =
            argbOf(screen.shownPixels()[std::min(row + 1, 349) * 640 + 100]);
        auto between = [](std::uint32_t value, std::uint32_t a, std::uint32_t b) {
            for (int shift : {0, 8, 16}) {
                const int v = (value >> shift) & 255, lo = (a >> shift) & 255,
                          hi = (b >> shift) & 255;
                if (v < std::min(lo, hi) || v > std::max(lo, hi))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(between(got, here, above) || between(got, here, below)) << "row " << y;
    }
    // Most picture rows show one page row unblended, so no line looks doubled or smeared.
    EXPECT_GT(sharpRows, 480 / 2);
}

TEST(SharpScaler, RedrawingOnlyChangedRowsGivesTheSamePictureAsAFreshScaler) {
    PageMemory memory;
    PageScreen screen(memory);
    drawStripes(screen);
    SharpScaler reused;
    reused.configure(layoutPicture({1280, 960}, false));
    scale(reused, screen);
    screen.fillBox(101, 171, 125, 195, 14);  // a block moves
    screen.fillBox(1, 350, 640, 350, 4);     // and the last row changes
    SharpScaler fresh;
    fresh.configure(layoutPicture({1280, 960}, false));
    EXPECT_EQ(scale(reused, screen).pixels, scale(fresh, screen).pixels);
}

}  // namespace
}  // namespace quorvel::desktop
