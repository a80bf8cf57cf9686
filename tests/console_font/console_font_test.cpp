/*
 * Tests the console font through consoleGlyph(). One glyph written out in full fixes the order of
 * rows and bits; the other tests sweep ranges of codes for rules the whole font keeps, such as
 * blank cells outside printable ASCII, a clear last column, distinct shapes and a common baseline.
 * A failing sweep names the character through named().
 */
#include "page/console_font.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvel {
namespace {

// Space and '~', the ends of printable ASCII; 127 is already a control code.
constexpr unsigned char FirstPrintable = 32;
constexpr unsigned char LastPrintable = 126;

bool isBlank(const ConsoleGlyph& glyph) {
    for (std::uint8_t row : glyph)
        if (row != 0)
            return false;
    return true;
}

// Gives, for example, "code 70 'F'"; the number identifies characters that cannot be seen in a
// message, such as the space.
std::string named(unsigned char code) {
    return "code " + std::to_string(code) + " '" + std::string(1, static_cast<char>(code)) + "'";
}

TEST(ConsoleFontTest, RowsAreTopFirstWithTheLeftmostPixelInTheHighBit) {
    // F differs from both its mirror image and its upside-down image, so a reversed bit or row
    // order cannot pass. The top bar, 0b11111110, sets the seven left pixels and leaves the eighth
    // clear.
    const ConsoleGlyph expected{
        0b00000000,  // ........
        0b00000000,  // ........
        0b11111110,  // #######.
        0b11000000,  // ##......
        0b11000000,  // ##......
        0b11000000,  // ##......
        0b11111100,  // ######..
        0b11000000,  // ##......
        0b11000000,  // ##......
        0b11000000,  // ##......
        0b11000000,  // ##......
        0b00000000,  // ........
        0b00000000,  // ........
        0b00000000,  // ........
    };
    EXPECT_EQ(consoleGlyph('F'), expected);
}

TEST(ConsoleFontTest, EveryPrintableCharacterButSpaceIsDrawn) {
    EXPECT_TRUE(isBlank(consoleGlyph(' ')));
    for (unsigned code = FirstPrintable + 1; code <= LastPrintable; ++code)
        EXPECT_FALSE(isBlank(consoleGlyph(static_cast<unsigned char>(code))))
            << named(static_cast<unsigned char>(code));
}

TEST(ConsoleFontTest, CodesOutsidePrintableAsciiAreBlank) {
    // 31 and 127 lie just outside the printable range. From 128 up the high bit is set, so such a
    // code would turn negative if it passed through a signed char.
    for (unsigned char code : {0, 1, 10, 31, 127, 128, 200, 255})
        EXPECT_TRUE(isBlank(consoleGlyph(code))) << "code " << unsigned{code};
}

TEST(ConsoleFontTest, LastColumnStaysClearToSpaceNeighbours) {
    // The counter is wider than a char because an unsigned char would wrap from 255 to 0 and the
    // loop would never end.
    for (unsigned code = 0; code <= 255; ++code)
        for (std::uint8_t row : consoleGlyph(static_cast<unsigned char>(code)))
            EXPECT_EQ(row & 0x01, 0) << named(static_cast<unsigned char>(code));
}

TEST(ConsoleFontTest, NoTwoPrintableCharactersLookAlike) {
    // Starting b at a + 1 compares each pair once and never a character with itself; space takes
    // part too.
    for (unsigned a = FirstPrintable; a <= LastPrintable; ++a)
        for (unsigned b = a + 1; b <= LastPrintable; ++b)
            EXPECT_NE(consoleGlyph(static_cast<unsigned char>(a)),
                      consoleGlyph(static_cast<unsigned char>(b)))
                << named(static_cast<unsigned char>(a)) << " and "
                << named(static_cast<unsigned char>(b));
}

// A glyph drawn a row too high or too low breaks the line of text, so letters and digits must
// all stand on row 10, leave the two rows above the capitals clear, and only the letters with
// a tail may go below the baseline.
TEST(ConsoleFontTest, LettersAndDigitsShareOneBaseline) {
    // Counted from 0 at the top of the cell, so "below" means row 11 to the last row.
    constexpr int Baseline = 10;
    constexpr std::string_view WithTail = "Qgjpqy";
    for (unsigned code = FirstPrintable; code <= LastPrintable; ++code) {
        const char c = static_cast<char>(code);
        const bool alphanumeric =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric)
            continue;
        const ConsoleGlyph& glyph = consoleGlyph(static_cast<unsigned char>(code));
        // The OR is zero only when both rows are clear.
        EXPECT_EQ(glyph[0] | glyph[1], 0) << named(static_cast<unsigned char>(code));
        EXPECT_NE(glyph[Baseline], 0) << named(static_cast<unsigned char>(code));
        bool below = false;
        for (int row = Baseline + 1; row < ConsoleCellHeight; ++row)
            below = below || glyph[row] != 0;
        // This works both ways: a 'g' that stops at row 10 fails just as an 'F' reaching row 11
        // does. A letter whose shape gains or loses a tail must be changed in WithTail too.
        EXPECT_EQ(below, WithTail.find(c) != std::string_view::npos)
            << named(static_cast<unsigned char>(code));
    }
}

}  // namespace
}  // namespace quorvel
