/*
 * Draws on a PageScreen and checks the pixels that result. World points run from (1, 1) at the top
 * left to (640, 350), and the fixture's helpers turn them into pixel indexes or gather the points
 * of one colour. Both pages start as colour 0, so counting another colour gives the size of a
 * shape. Later tests copy blocks through an Image, draw on a page that is not shown, and compare
 * printed text with the font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "page/console_font.h"
#include "page/page_screen.h"

namespace quorvel {
namespace {

class PageScreenTest : public ::testing::Test {
  protected:
    Colour at(int x, int y, int page = 0) const {
        // World points count from 1 and pixels from 0, row by row: (1, 1) is index 0 and (1, 2) is
        // index ScreenWidth. The range of x and y is not checked here.
        return screen.pagePixels(page)[(y - 1) * ScreenWidth + (x - 1)];
    }
    // Every world point of a page in the given colour.
    std::set<std::pair<int, int>> pointsOf(Colour colour, int page = 0) const {
        std::set<std::pair<int, int>> points;
        for (int y = 1; y <= ScreenHeight; ++y)
            for (int x = 1; x <= ScreenWidth; ++x)
                if (at(x, y, page) == colour)
                    points.insert({x, y});
        return points;
    }
    int count(Colour colour, int page = 0) const {
        return static_cast<int>(pointsOf(colour, page).size());
    }

    // Declared before screen, which is built from it: members are initialised in the order of
    // their declaration.
    PageMemory memory;
    PageScreen screen{memory};
};

TEST_F(PageScreenTest, BothPagesStartBlack) {
    EXPECT_EQ(count(0, 0), ScreenWidth * ScreenHeight);
    EXPECT_EQ(count(0, 1), ScreenWidth * ScreenHeight);
}

TEST_F(PageScreenTest, FillBoxIncludesBothCorners) {
    screen.fillBox(1, 1, 10, 10, 4);
    EXPECT_EQ(count(4), 100);
    EXPECT_EQ(at(10, 10), 4);
    EXPECT_EQ(at(11, 10), 0);
    // A box whose corners coincide is a single point, here the last one of the page.
    screen.fillBox(640, 350, 640, 350, 9);
    EXPECT_EQ(at(640, 350), 9);
}

TEST_F(PageScreenTest, OutlineBoxDrawsOnlyTheFourSides) {
    screen.fillBox(1, 1, 640, 350, 1);
    screen.outlineBox(1, 1, 640, 350, 15);
    // The sides add 348 points each, not 350, because their ends already belong to the top and
    // bottom rows.
    EXPECT_EQ(count(15), 2 * 640 + 2 * 348);
    EXPECT_EQ(at(1, 1), 15);
    EXPECT_EQ(at(640, 350), 15);
    EXPECT_EQ(at(2, 2), 1);
}

TEST_F(PageScreenTest, LinesIncludeBothEndPointsAndSetTheCurrentPoint) {
    screen.drawLine(581, 61, 581, 100, 2);
    screen.drawLineTo(620, 100, 2);
    // The first line covers y 61 to 100, which is 40 points. The second runs from x 581 to 620,
    // but its first point is already drawn, so it adds 39.
    EXPECT_EQ(count(2), 40 + 39);
    EXPECT_EQ(at(581, 61), 2);
    EXPECT_EQ(at(620, 100), 2);
    screen.drawLine(10, 10, 20, 15, 3);  // shallow diagonal: one pixel per column
    EXPECT_EQ(count(3), 11);
    EXPECT_EQ(at(10, 10), 3);
    EXPECT_EQ(at(20, 15), 3);
    screen.drawLine(30, 30, 30, 30, 5);
    EXPECT_EQ(count(5), 1);
}

TEST_F(PageScreenTest, ArcOfTheTitleLogoIsTheLowerHalfCircle) {
    // Angles grow counterclockwise from 3 o'clock, so the way from 3.14 to 0 leads from 9 o'clock
    // through 6 o'clock. That is the lower half, where y is larger.
    screen.drawArc(361, 101, 20, 13, 3.14f, 0.0f, 1.0f);
    std::set<std::pair<int, int>> drawn = pointsOf(13);
    EXPECT_TRUE(drawn.count({341, 101}));
    EXPECT_TRUE(drawn.count({361, 121}));
    EXPECT_TRUE(drawn.count({381, 101}));
    for (auto [x, y] : drawn) {
        EXPECT_GE(y, 101) << x << "," << y;
        double distance = std::hypot(x - 361.0, y - 101.0);
        // Points lie on whole coordinates, so their distance from the centre can differ a little
        // from the radius.
        EXPECT_NEAR(distance, 20.0, 0.75) << x << "," << y;
    }
    // One-pixel wide and unbroken: each pixel but the two ends has exactly two 8-neighbours on the
    // arc.
    int ends = 0;
    for (auto [x, y] : drawn) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && drawn.count({x + dx, y + dy}))
                    ++neighbours;
        EXPECT_GE(neighbours, 1);
        if (neighbours == 1)
            ++ends;
    }
    // A gap would add two more ends or leave a lone pixel without neighbours, and a closed ring
    // would have no end.
    EXPECT_EQ(ends, 2);
}

TEST_F(PageScreenTest, ArcRunsCounterclockwiseOnTheDisplay) {
    // From 3 o'clock to 12 o'clock counterclockwise is the upper right quarter.
    screen.drawArc(100, 100, 10, 7, 0.0f, 1.5708f, 1.0f);
    for (auto [x, y] : pointsOf(7)) {
        EXPECT_GE(x, 100);
        EXPECT_LE(y, 100);
    }
    EXPECT_EQ(at(110, 100), 7);
    EXPECT_EQ(at(100, 90), 7);
}

TEST_F(PageScreenTest, ArcAspectStretchesTheVerticalRadius) {
    // 6.2832 is a full turn. The aspect of 2 leaves the horizontal radius at 10 and makes the
    // vertical one 20, so the arc reaches y 180 and 220.
    screen.drawArc(200, 200, 10, 6, 0.0f, 6.2832f, 2.0f);
    EXPECT_EQ(at(210, 200), 6);
    EXPECT_EQ(at(200, 180), 6);
    EXPECT_EQ(at(200, 220), 6);
    EXPECT_EQ(at(190, 200), 6);
}

TEST_F(PageScreenTest, CaptureThenPutReproducesTheBlock) {
    // A step in x changes the colour by 3 and a step in y by 1, modulo 16, so a block that is
    // shifted by a point or has its axes swapped does not match.
    for (int y = 1; y <= 10; ++y)
        for (int x = 1; x <= 10; ++x)
            screen.fillBox(x, y, x, y, static_cast<Colour>((x * 3 + y) % 16));
    Image image;
    screen.captureImage(1, 1, 10, 10, image);
    ASSERT_EQ(image.width, 10);
    ASSERT_EQ(image.height, 10);
    screen.putImage(101, 51, image, PutMode::Copy);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(at(101 + x, 51 + y), at(1 + x, 1 + y));
    EXPECT_EQ(at(111, 51), 0);
}

TEST_F(PageScreenTest, PutModesCombinePixelsAsTheirTablesSay) {
    // One row of two pixels, 14 and 0. Inverting the four colour bits gives 15 - 14 = 1 and 15 - 0
    // = 15.
    Image image{2, 1, {14, 0}};
    screen.putImage(1, 1, image, PutMode::InvertedCopy);
    EXPECT_EQ(at(1, 1), 1);   // yellow becomes blue
    EXPECT_EQ(at(2, 1), 15);  // black becomes white

    screen.fillBox(1, 5, 2, 5, 6);
    screen.putImage(1, 5, image, PutMode::Xor);
    // 6 ^ 14 is 8, and 8 ^ 14 is 6 again; the pixel of colour 0 changes nothing under Xor.
    EXPECT_EQ(at(1, 5), 6 ^ 14);
    screen.putImage(1, 5, image, PutMode::Xor);
    EXPECT_EQ(at(1, 5), 6);  // twice restores
    EXPECT_EQ(at(2, 5), 6);

    screen.putImage(1, 9, image, PutMode::Xor);  // on black, Xor looks like Copy
    EXPECT_EQ(at(1, 9), 14);
    EXPECT_EQ(at(2, 9), 0);
}

TEST_F(PageScreenTest, HiddenPageDrawingLeavesTheShownPageAlone) {
    screen.fillBox(1, 1, 20, 20, 3);
    const auto version = screen.shownVersion();
    // The first argument chooses the page that is drawn on, the second the page that is shown.
    screen.selectPages(1, 0);
    screen.clearScreen();
    screen.fillBox(1, 1, 640, 350, 9);
    Image image;
    // Capturing reads the page being drawn on, so it finds the 9 of page 1 and not the 3 of page
    // 0.
    screen.captureImage(1, 1, 5, 5, image);
    EXPECT_EQ(screen.shownVersion(), version);
    EXPECT_EQ(count(3, 0), 400);
    EXPECT_EQ(image.pixels.front(), 9);
    // Page 0 was shown before and still is, so changing the drawing page alone must not change the
    // version.
    screen.selectPages(0, 0);
    EXPECT_EQ(count(3, 0), 400);
    EXPECT_EQ(screen.shownVersion(), version);
    screen.selectPages(1, 1);
    EXPECT_NE(screen.shownVersion(), version);
}

TEST_F(PageScreenTest, PrintTextUsesTheEightByFourteenGrid) {
    // A background of colour 1 tells the black of the text cells from points the text did not
    // touch.
    screen.fillBox(1, 1, 640, 350, 1);
    // Row 23 begins at 22 * 14 + 1 = 309, and 16 characters of 8 points end at x 128.
    screen.printText(23, 1, "Please Wait.....");
    // Row 23 starts at y 309; the 16 cells cover x 1 to 128 in white on black only.
    for (int y = 309; y < 309 + 14; ++y) {
        for (int x = 1; x <= 128; ++x) {
            Colour c = at(x, y);
            EXPECT_TRUE(c == 0 || c == 15);
        }
        EXPECT_EQ(at(129, y), 1);
    }
    EXPECT_EQ(at(1, 308), 1);
    EXPECT_EQ(at(1, 323), 1);
    // The cell of 'P' holds exactly the shape of the console font.
    const ConsoleGlyph& p = consoleGlyph('P');
    // Each glyph row is one byte with its leftmost point in the top bit: 0x80 belongs to x 1 and
    // 0x01 to x 8.
    for (int row = 0; row < 14; ++row)
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(at(1 + bit, 309 + row), (p[row] & (0x80 >> bit)) ? 15 : 0);
}

}  // namespace
}  // namespace quorvel
