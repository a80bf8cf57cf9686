/*
 * Scales a page of 640 by 350 palette pixels to ARGB pictures of several sizes and checks both the
 * pixels and the area reported as changed. A scaler is configured with a layout first; after that,
 * each update compares the page with the one the scaler saw before, and a copy writes the reported
 * part into the caller's buffer. Expected results come from scalers used for the first time, so
 * change detection is judged against full redraws. Drawing calls count columns and rows from 1,
 * while the pixel arrays and reported areas count from 0 with an exclusive end.
 */
#include "backends/desktop/sharp_scaler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page/page_screen.h"
#include "page/palette.h"

namespace quorvel::desktop {
namespace {

// The alpha byte is forced to 255, so no colour can equal the plain 0 that picture buffers are
// filled with; a pixel left unwritten therefore never passes for black.
std::uint32_t argbOf(Colour colour) {
    return 0xFF000000u | PaletteRgb[colour];
}

// Rows are packed without padding, so the width is also the distance between rows: at width 1280,
// pixel (3, 2) is element 2563. Nothing checks the range, so callers stay within the size.
struct Scaled {
    PixelSize size;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * size.width + x]; }
};

// The scaler must be configured already, as its size decides the buffer. Rendering also makes this
// page the one that the scaler's next update is compared with.
Scaled scale(SharpScaler& scaler, const PageScreen& screen) {
    Scaled result{scaler.size(), {}};
    result.pixels.assign(static_cast<std::size_t>(result.size.width) * result.size.height, 0);
    scaler.render(screen.shownPixels(), result.pixels.data(), result.size.width);
    return result;
}

// Sixteen stripes of 40 columns fill the width, colour 15 ending at column 640. One-row lines of
// colour 15 then cross them at rows 1, 4, 7 and so on to 349, leaving two striped rows after each,
// so that mistakes in either direction show.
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
    // Stops here on a wrong size, because the loops below would otherwise read past the end of the
    // pixels.
    ASSERT_EQ(picture.size, (PixelSize{1280, 700}));
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1280; ++x) {
            // Each page pixel fills a two by two square: picture pixel (1279, 699) comes from
            // column 639 of row 349, the page's last.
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
        // Column 100 lies in the stripe of colour 2, away from its edges, so only the rows can mix
        // here. A blend of two rows of equal colour also counts as sharp.
        const std::uint32_t here = argbOf(screen.shownPixels()[row * 640 + 100]);
        const std::uint32_t got = picture.at(100, y);
        if (got == here) {
            ++sharpRows;
            continue;
        }
        // Clamped to rows 0 and 349, so the first and last rows have themselves as the missing
        // neighbour.
        const std::uint32_t above = argbOf(screen.shownPixels()[std::max(row - 1, 0) * 640 + 100]);
        const std::uint32_t below =
            argbOf(screen.shownPixels()[std::min(row + 1, 349) * 640 + 100]);
        // Compares red, green and blue separately, leaving alpha out. It accepts any mixing
        // weight, as the test fixes which rows may mix and not how much of each.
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
    // The picture is thrown away; the call is there to give the scaler an earlier page to compare
    // with.
    scale(reused, screen);
    screen.fillBox(101, 171, 125, 195, 14);  // a block moves
    screen.fillBox(1, 350, 640, 350, 4);     // and the last row changes
    SharpScaler fresh;
    fresh.configure(layoutPicture({1280, 960}, false));
    EXPECT_EQ(scale(reused, screen).pixels, scale(fresh, screen).pixels);
}

// As a present does: the old picture with only the reported area written again.
TEST(SharpScaler, WritingOnlyTheChangedAreaGivesTheSamePictureAsAFreshScaler) {
    for (const PixelSize output :
         {PixelSize{1280, 960}, PixelSize{1000, 750}, PixelSize{640, 350}}) {
        SCOPED_TRACE(std::to_string(output.width) + " x " + std::to_string(output.height));
        PageMemory memory;
        PageScreen screen(memory);
        drawStripes(screen);
        SharpScaler reused;
        reused.configure(layoutPicture(output, false));
        Scaled picture = scale(reused, screen);
        screen.fillBox(101, 171, 125, 195, 14);  // a block moves
        // Row 2 holds no line, so this pixel had colour 15. Together with the block it stretches
        // the area to the right edge, while the columns left of the block stay out of it.
        screen.fillBox(640, 2, 640, 2, 1);       // and one pixel at the right edge changes
        const PictureArea area = reused.update(screen.shownPixels());
        EXPECT_LT(area.right - area.left, picture.size.width);
        // The buffer still holds the old picture, so an area reported too small leaves stale
        // pixels that the comparison below finds.
        reused.copyArea(area, picture.pixels.data(), picture.size.width);
        SharpScaler fresh;
        fresh.configure(layoutPicture(output, false));
        EXPECT_EQ(picture.pixels, scale(fresh, screen).pixels);
    }
}

// The smallest area holding every picture pixel that differs between two pages, found by scaling
// each afresh.
PictureArea differingArea(const PictureLayout& layout, const PageScreen& before,
                          const PageScreen& after) {
    // Two scalers, so that neither picture depends on what was scaled before it.
    SharpScaler one;
    SharpScaler other;
    one.configure(layout);
    other.configure(layout);
    const Scaled a = scale(one, before);
    const Scaled b = scale(other, after);
    // Starts inside out, so the first differing pixel sets all four edges.
    PictureArea area{{a.size.height, 0}, a.size.width, 0};
    for (int y = 0; y < a.size.height; ++y) {
        for (int x = 0; x < a.size.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                area.rows.first = std::min(area.rows.first, y);
                // Rows are visited in rising order, so the latest one is the end; columns start
                // over in each row and need the maximum.
                area.rows.end = y + 1;
                area.left = std::min(area.left, x);
                area.right = std::max(area.right, x + 1);
            }
        }
    }
    return area;
}

RowBand differingRows(const PictureLayout& layout, const PageScreen& before,
                      const PageScreen& after) {
    return differingArea(layout, before, after).rows;
}

TEST(SharpScaler, ReportsExactlyThePictureRowsAChangedPageRowReaches) {
    struct Case {
        PixelSize output;
        bool squarePixels;
        bool blends;  // whether some picture rows mix a changed row with its neighbour
    };
    // The square-pixel sizes are exactly two and one times the page, so no row blends; 960, 480
    // and 750 rows are no whole multiples of 350.
    const Case cases[] = {
        {{1280, 960}, false, true}, {{640, 480}, false, true}, {{1000, 750}, false, true},
        {{1280, 700}, true, false}, {{640, 350}, true, false},
    };
    for (const Case& c : cases) {
        const PictureLayout layout = layoutPicture(c.output, c.squarePixels);
        bool blended = false;
        // The first and last rows, which lack a neighbour on one side, and rows beside them and in
        // the middle.
        for (int pageRow : {0, 1, 2, 174, 175, 348, 349}) {
            SCOPED_TRACE(std::to_string(c.output.width) + " x " + std::to_string(c.output.height) +
                         ", page row " + std::to_string(pageRow));
            PageMemory beforeMemory;
            PageScreen before(beforeMemory);
            PageMemory afterMemory;
            PageScreen after(afterMemory);
            after.fillBox(1, pageRow + 1, 640, pageRow + 1, 15);

            SharpScaler scaler;
            scaler.configure(layout);
            // The first update after configuring has no earlier page and reports the whole height;
            // only the second measures the change.
            ASSERT_EQ(scaler.update(before.shownPixels()).rows, (RowBand{0, scaler.size().height}));
            const RowBand band = scaler.update(after.shownPixels()).rows;
            const RowBand expected = differingRows(layout, before, after);
            // Without a difference to find, the comparison would prove nothing.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(band, expected) << band.first << ".." << band.end << " instead of "
                                      << expected.first << ".." << expected.end;

            std::vector<std::uint32_t> picture(static_cast<std::size_t>(scaler.size().width) *
                                               scaler.size().height);
            scaler.copyRows(band, picture.data(), scaler.size().width);
            for (int y = band.first; y < band.end; ++y) {
                // The changed row spans the full width, so the first column stands for the whole
                // picture row.
                const std::uint32_t shown =
                    picture[static_cast<std::size_t>(y) * scaler.size().width];
                blended |= shown != argbOf(0) && shown != argbOf(15);
            }
        }
        // Checked after all seven page rows: one mixed row among them is enough where blending is
        // expected, and none may appear elsewhere.
        EXPECT_EQ(blended, c.blends) << c.output.width << " x " << c.output.height;
    }
}

TEST(SharpScaler, ChangesFarApartShareOneBandAndNoChangeReportsNone) {
    PageMemory memory;
    PageScreen screen(memory);
    drawStripes(screen);
    SharpScaler scaler;
    const PictureLayout layout = layoutPicture({1280, 960}, false);
    scaler.configure(layout);
    scaler.update(screen.shownPixels());
    EXPECT_TRUE(scaler.update(screen.shownPixels()).empty());

    // The earlier page is drawn again in its own memory, since the changes below overwrite the
    // first.
    PageMemory beforeMemory;
    PageScreen before(beforeMemory);
    drawStripes(before);
    screen.fillBox(101, 31, 125, 55, 14);
    screen.fillBox(301, 301, 325, 325, 14);
    // One rectangle encloses both blocks, including the unchanged pixels between them: page rows
    // 30 to 324 and columns 100 to 324, counted from 0.
    EXPECT_EQ(scaler.update(screen.shownPixels()), differingArea(layout, before, screen));
    // Configuring for another size starts over with the whole picture.
    scaler.configure(layoutPicture({640, 480}, false));
    EXPECT_EQ(scaler.update(screen.shownPixels()), (PictureArea{{0, 480}, 0, 640}));
}

// Changed pixels are looked for eight page bytes at a time: a change at either end of a row, on
// either side of a group of eight, is found as exactly as one in the middle.
TEST(SharpScaler, ReportsExactlyTheColumnsOfAChangeAnywhereInItsRow) {
    // At 1000 columns for 640 the width is no whole multiple either, so column edges are tested
    // where picture pixels straddle page pixels.
    const PictureLayout layout = layoutPicture({1000, 750}, false);
    for (const auto& [left, right] : std::vector<std::pair<int, int>>{{1, 1},
                                                                      {2, 2},
                                                                      {8, 8},
                                                                      {9, 9},
                                                                      {8, 9},
                                                                      {16, 17},
                                                                      {320, 320},
                                                                      {1, 640},
                                                                      {632, 633},
                                                                      {633, 633},
                                                                      {639, 639},
                                                                      {640, 640},
                                                                      {7, 634}}) {
        SCOPED_TRACE("columns " + std::to_string(left) + " to " + std::to_string(right));
        PageMemory beforeMemory;
        PageScreen before(beforeMemory);
        drawStripes(before);
        PageMemory afterMemory;
        PageScreen after(afterMemory);
        drawStripes(after);
        // Row 200 holds no line, so the stripes show there. The wide cases cross the stripe that
        // already has colour 13, columns 521 to 560, and the area must still reach from the first
        // changed column to the last.
        after.fillBox(left, 200, right, 200, 13);
        SharpScaler scaler;
        scaler.configure(layout);
        scaler.update(before.shownPixels());
        EXPECT_EQ(scaler.update(after.shownPixels()), differingArea(layout, before, after));
    }
}

}  // namespace
}  // namespace quorvel::desktop
