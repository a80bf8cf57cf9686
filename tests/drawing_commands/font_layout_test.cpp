#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/glyph_atlas.h"
#include "drawing_commands/digit_pictures.h"
#include "drawing_commands/stand_font.h"

namespace quorvel::drawing_commands {
namespace {

bool ink(const ShapeRows& shape, int x, int y) {
    return (shape[static_cast<std::size_t>(y)] >> x) & 1u;
}

std::string describe(unsigned char code) {
    return std::string("'") + static_cast<char>(code) + "'";
}

// At 10 x 10 the game lays characters side by side and lines under each other with no gap, so
// the capitals and digits must agree on their top and bottom rows and keep off the spacing.
TEST(FontLayoutTest, CapitalsAndDigitsShareCapHeightAndBaseline) {
    for (unsigned char code : GlyphCharacters) {
        const bool letterOrDigit = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
        if (!letterOrDigit)
            continue;
        const ShapeRows& shape = ShapeTable[code];
        int top = MasterSize;
        int bottom = -1;
        for (int y = 0; y < MasterSize; ++y) {
            if (shape[static_cast<std::size_t>(y)] != 0) {
                top = std::min(top, y);
                bottom = y;
            }
        }
        EXPECT_EQ(top, 0) << describe(code);
        EXPECT_EQ(bottom, BaselineRow) << describe(code);
    }
}

TEST(FontLayoutTest, EveryGameCharacterLeavesTheSpacingColumnsAndRowEmpty) {
    for (unsigned char code : GlyphCharacters) {
        const ShapeRows& shape = ShapeTable[code];
        for (int y = 0; y < MasterSize; ++y)
            for (int x = 0; x < MasterSize; ++x)
                if (x >= InkColumns || y == MasterSize - 1) {
                    EXPECT_FALSE(ink(shape, x, y)) << describe(code) << " at " << x << "," << y;
                }
    }
}

// Strokes one or two pixels wide never hold a solid three by three square.
TEST(FontLayoutTest, StrokesAreAtMostTwoPixelsThick) {
    for (unsigned char code : GlyphCharacters) {
        const ShapeRows& shape = ShapeTable[code];
        for (int y = 0; y + 2 < MasterSize; ++y) {
            for (int x = 0; x + 2 < MasterSize; ++x) {
                bool solid = true;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx)
                        solid = solid && ink(shape, x + dx, y + dy);
                EXPECT_FALSE(solid) << describe(code) << " at " << x << "," << y;
            }
        }
    }
}

TEST(FontLayoutTest, EveryGameCharacterButTheSpaceHasItsOwnShape) {
    std::set<ShapeRows> seen;
    for (unsigned char code : GlyphCharacters) {
        const ShapeRows& shape = ShapeTable[code];
        const bool blank = shape == ShapeRows{};
        EXPECT_EQ(blank, code == ' ') << describe(code);
        EXPECT_TRUE(seen.insert(shape).second) << describe(code) << " looks like another";
    }
}

// Falling blocks are read at a glance: each digit sits in the middle of its picture with a
// clear margin all round.
TEST(FontLayoutTest, DigitPicturesAreCentredWithAMargin) {
    for (std::size_t digit = 0; digit < DigitPictures.size(); ++digit) {
        const std::string_view picture = DigitPictures[digit];
        int left = PictureSize, right = -1, top = PictureSize, bottom = -1;
        for (int y = 0; y < PictureSize; ++y) {
            for (int x = 0; x < PictureSize; ++x) {
                if (picture[static_cast<std::size_t>(y * PictureSize + x)] != '#')
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GE(std::min(left, top), 3) << digit;
        EXPECT_LE(std::max(right, bottom), PictureSize - 4) << digit;
        EXPECT_LE(std::abs(left - (PictureSize - 1 - right)), 1) << digit;
        EXPECT_LE(std::abs(top - (PictureSize - 1 - bottom)), 1) << digit;
    }
}

}  // namespace
}  // namespace quorvel::drawing_commands
