/*
 * Runs the start-up on a test machine, then checks the pictures it leaves in the program: glyphs
 * of 100 pixels in colours 14 and 1, digits of 625 pixels in colours 0 and 14, no two alike within
 * either set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/start_up.h"
#include "program/program.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

bool onlyColours(const Image& image, Colour a, Colour b) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [&](Colour c) { return c == a || c == b; });
}

// Whether no two of the images are the same. Compared pair by pair: ordering the pixel vectors
// (in a std::set, say) makes GCC 12 report an impossible memcmp bound in optimised builds.
template <std::size_t N>
bool allDistinct(const std::array<Image, N>& images) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (images[i].pixels == images[j].pixels)
                return false;
    return true;
}

bool holds(const Image& image, Colour colour) {
    return std::find(image.pixels.begin(), image.pixels.end(), colour) != image.pixels.end();
}

TEST(StartUpPicturesTest, TheRealCommandsGiveDistinctImagesInTheGamesColours) {
    testing::TestMachine machine("key 5\nkey 5\n");
    Program& program = *machine.program;
    startUp(program);

    for (std::size_t i = 0; i < program.glyphAtlas.size(); ++i) {
        const Image& image = program.glyphAtlas[i];
        const int code = GlyphCharacters[i];
        // Has to come before the colour check, which an empty image would pass; the assertion ends
        // the test at the first wrong size.
        ASSERT_EQ(image.pixels.size(), 100u) << code;
        EXPECT_TRUE(onlyColours(image, 14, 1)) << code;
        // Together with the check above, a space has to be colour 1 throughout, while every other
        // character needs at least one pixel of colour 14.
        EXPECT_EQ(holds(image, 14), code != ' ') << code;
    }
    EXPECT_TRUE(allDistinct(program.glyphAtlas));
    for (std::size_t d = 0; d < program.digitClips.size(); ++d) {
        const Image& image = program.digitClips[d];
        ASSERT_EQ(image.pixels.size(), 625u) << d;
        EXPECT_TRUE(onlyColours(image, 0, 14)) << d;
        EXPECT_TRUE(holds(image, 0)) << d;
    }
    EXPECT_TRUE(allDistinct(program.digitClips));
}

}  // namespace
}  // namespace quorvel
