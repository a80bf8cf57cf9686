/*
 * Runs start-up with the headless machine's own command runner and checks the pictures it leaves
 * in the program. Each glyph and digit must have the right number of pixels, use only its two
 * colours and differ from the others of its set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/start_up.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

// An empty picture passes too, which is why the pixel count is asserted first.
bool onlyColours(const Image& image, Colour a, Colour b) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [&](Colour c) { return c == a || c == b; });
}

bool holds(const Image& image, Colour colour) {
    return std::find(image.pixels.begin(), image.pixels.end(), colour) != image.pixels.end();
}

TEST(StartUpPicturesTest, TheRealCommandsGiveDistinctImagesInTheGamesColours) {
    testing::TestMachine machine("key 5\nkey 5\n");
    Program& program = *machine.program;
    startUp(program);

    std::set<std::vector<Colour>> glyphs;
    for (std::size_t i = 0; i < program.glyphAtlas.size(); ++i) {
        const Image& image = program.glyphAtlas[i];
        const int code = GlyphCharacters[i];
        ASSERT_EQ(image.pixels.size(), 100u) << code;
        EXPECT_TRUE(onlyColours(image, 14, 1)) << code;
        EXPECT_EQ(holds(image, 14), code != ' ') << code;
        // insert gives false when an equal picture is already in the set, so the code printed is
        // that of the later twin.
        EXPECT_TRUE(glyphs.insert(image.pixels).second) << code;
    }
    std::set<std::vector<Colour>> digits;
    for (std::size_t d = 0; d < program.digitClips.size(); ++d) {
        const Image& image = program.digitClips[d];
        ASSERT_EQ(image.pixels.size(), 625u) << d;
        EXPECT_TRUE(onlyColours(image, 0, 14)) << d;
        EXPECT_TRUE(holds(image, 0)) << d;
        EXPECT_TRUE(digits.insert(image.pixels).second) << d;
    }
}

}  // namespace
}  // namespace quorvel
