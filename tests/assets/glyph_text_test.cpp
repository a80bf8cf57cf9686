/*
 * Checks how text is drawn from the glyph atlas: which character codes have an image, how small
 * letters are treated and where each 10 x 10 cell lands. Every test starts from synthetic glyph
 * images and a page 0 painted red, colour 4. A drawn square is compared with its atlas image pixel
 * by pixel, and counting the red that is left shows whether anything else was touched.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::fillSyntheticAssets;
using testing::pixelAt;
using testing::TestMachine;

class GlyphTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fillSyntheticAssets(program());
        screen().fillBox(1, 1, 640, 350, 4);  // red, so untouched squares show
    }
    Program& program() { return *machine.program; }
    PageScreen& screen() { return machine.machine->screen; }
    // Whether the 10 x 10 square at (x, y) holds exactly the image.
    bool squareShows(int x, int y, const Image& image) {
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column)
                if (pixelAt(screen(), 0, x + column, y + row) != image.at(column, row))
                    return false;
        return true;
    }
    // Tells an untouched square from a drawn one, which works as long as no glyph image is
    // entirely red.
    bool squareIsRed(int x, int y) {
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column)
                if (pixelAt(screen(), 0, x + column, y + row) != 4)
                    return false;
        return true;
    }
    // Counts over the whole of page 0, so a stray pixel anywhere changes the result.
    int countOf(Colour colour) {
        auto page = screen().pagePixels(0);
        return static_cast<int>(std::count(page.begin(), page.end(), colour));
    }

    // GoogleTest builds a new fixture for each test, so each gets its own machine and nothing
    // drawn by one test reaches the next.
    TestMachine machine;
};

TEST_F(GlyphTextTest, GlyphForKnowsExactlyTheFortyNineCharacters) {
    const GlyphAtlas& atlas = program().glyphAtlas;
    EXPECT_EQ(atlas.size(), 49u);
    // Addresses are compared, not pixels, so this pins the order of the atlas: A to Z fill indexes
    // 23 to 48, and Z, code 90, is 23 + 25 = 48, the last entry.
    EXPECT_EQ(glyphFor(atlas, 65), &atlas[23]);  // A follows the 23 marks and digits
    EXPECT_EQ(glyphFor(atlas, 32), &atlas[0]);
    EXPECT_EQ(glyphFor(atlas, 90), &atlas[48]);
    // Small a, code 97, is among the codes without an image: glyphFor does not fold case, so the
    // capitals for small letters come from drawGlyphText.
    for (unsigned char code : {97, 34, 43, 39, 35, 37, 38, 42, 59, 61, 0, 127, 200}) {
        EXPECT_EQ(glyphFor(atlas, code), nullptr) << int(code);
    }
    int withImage = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code)
        withImage += glyphFor(atlas, static_cast<unsigned char>(code)) != nullptr;
    EXPECT_EQ(withImage, 49);
}

TEST_F(GlyphTextTest, EmptyTextDrawsNothing) {
    drawGlyphText(screen(), program().glyphAtlas, "", 11, 11);
    EXPECT_EQ(countOf(4), 640 * 350);
}

TEST_F(GlyphTextTest, SmallLettersDrawTheCapitals) {
    // Every letter, so that both ends of the alphabet are covered.
    constexpr std::string_view Capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    drawGlyphText(screen(), program().glyphAtlas, "abcdefghijklmnopqrstuvwxyz", 11, 11);
    drawGlyphText(screen(), program().glyphAtlas, Capitals, 11, 31);
    for (std::size_t n = 0; n < Capitals.size(); ++n) {
        const Image* capital = glyphFor(program().glyphAtlas, Capitals[n]);
        // Cells are 10 pixels wide from x 11, so A stands at 11 and Z at 11 + 250 = 261.
        const int x = 11 + 10 * static_cast<int>(n);
        EXPECT_TRUE(squareShows(x, 11, *capital)) << Capitals[n];
        EXPECT_TRUE(squareShows(x, 31, *capital)) << Capitals[n];
    }
}

TEST_F(GlyphTextTest, ACharacterWithoutImageLeavesItsSquareButAdvancesThePen) {
    drawGlyphText(screen(), program().glyphAtlas, "A+B", 11, 11);
    EXPECT_TRUE(squareShows(11, 11, *glyphFor(program().glyphAtlas, 'A')));
    EXPECT_TRUE(squareIsRed(21, 11));
    EXPECT_TRUE(squareShows(31, 11, *glyphFor(program().glyphAtlas, 'B')));
    // Exactly the two drawn squares of 100 pixels are gone. This count also relies on the
    // synthetic A and B having no red pixel.
    EXPECT_EQ(countOf(4), 640 * 350 - 200);
}

TEST_F(GlyphTextTest, ThirtyThreeSpacesPaintABlueStrip) {
    drawGlyphText(screen(), program().glyphAtlas, std::string(33, ' '), 311, 251);
    // The image for a space is solid blue, colour 1, so spaces wipe what was under them. 33 cells
    // from x 311 cover 330 columns, up to 640, and rows 251 to 260; the four pixels below test the
    // corners and the squares just outside.
    EXPECT_EQ(countOf(1), 330 * 10);
    EXPECT_EQ(pixelAt(screen(), 0, 311, 251), 1);
    EXPECT_EQ(pixelAt(screen(), 0, 640, 260), 1);
    EXPECT_EQ(pixelAt(screen(), 0, 310, 251), 4);
    EXPECT_EQ(pixelAt(screen(), 0, 311, 261), 4);
}

TEST_F(GlyphTextTest, TheWidestLinesEndWhereTheirCellsSay) {
    drawGlyphText(screen(), program().glyphAtlas, "Kelvanware Quorvel Version 1.00", 166, 6);
    // Character 31 starts at 166 + 30 * 10 = 466, so x 476 is the first column that must stay red.
    EXPECT_FALSE(squareIsRed(466, 6));  // the last of 31 characters ends at x 475
    EXPECT_TRUE(squareIsRed(476, 6));
    drawGlyphText(screen(), program().glyphAtlas, std::string(33, '$'), 311, 301);
    // The last of 33 cells starts at 311 + 32 * 10 = 631 and ends at 640, the page's last column.
    EXPECT_TRUE(squareShows(631, 301, *glyphFor(program().glyphAtlas, '$')));
}

}  // namespace
}  // namespace quorvel
