/*
 * Checks the first picture of a new game, pixel by pixel, against a page painted from fixed
 * coordinates. The test first dirties the screen, score and tank, then starts the game through the
 * harness. A hook at the first poll after block 1 is dealt copies the shown page and quits, and
 * the comparison runs on that copy once play has returned.
 */
#include <gtest/gtest.h>

#include <array>

#include "rules/tank.h"
#include "tests/game/game_harness.h"

namespace quorvel {
namespace {

using testing::ExpectedPage;
using testing::GameHarness;

// The game screen as its layout describes it, with the first block in its first cell.
ExpectedPage expectedFirstBlock(const Program& program, int digit) {
    ExpectedPage page(1);
    page.box(11, 21, 280, 340, 5);
    // The inner box is 250 by 300 pixels, ten columns by twelve rows of 25, and leaves a border 10
    // pixels wide on each side.
    page.box(21, 31, 270, 330, 0);
    const std::array<std::array<int, 2>, 10> digitPlaces{{{311, 51},
                                                          {341, 71},
                                                          {371, 61},
                                                          {401, 91},
                                                          {431, 56},
                                                          {461, 66},
                                                          {491, 96},
                                                          {521, 86},
                                                          {551, 71},
                                                          {581, 76}}};
    for (std::size_t d = 0; d < digitPlaces.size(); ++d)
        page.put(program.digitClips[d], digitPlaces[d][0], digitPlaces[d][1],
                 PutMode::InvertedCopy);
    page.text(program, "Current Score : 0", 311, 301);
    page.text(program, "Kelvanware Quorvel Version 1.00", 311, 21);
    page.put(program.digitClips[static_cast<std::size_t>(digit)], 21, 31);
    return page;
}

TEST(GameScreenTest, TheFirstBlockAppearsOnAFreshScreenWhateverTheLastGameLeft) {
    GameHarness game({7});
    Program& program = game.program();
    // What an earlier game and screen left behind.
    program.platform.screen.selectPages(1, 1);
    program.platform.screen.fillBox(1, 1, 640, 350, 9);
    program.platform.screen.selectPages(0, 1);
    program.platform.screen.fillBox(1, 1, 640, 350, 12);
    program.gameState.score = 999;
    testing::stack(program.gameState.tank, 1, 1, TankRows, 3);

    // The pixels are copied inside the hook because the game goes on to handle the ESC and may
    // change the screen before play returns.
    std::vector<Colour> shown;
    int shownPage = -1;
    game.atBlock[1] = [&] {
        shown.assign(game.screen().shownPixels().begin(), game.screen().shownPixels().end());
        shownPage = game.screen().shownPage();
        game.quitNow();
    };
    EXPECT_TRUE(game.play());
    // The page number stays -1 if the hook never ran. Stopping here then keeps the fixed-size span
    // below from being built over an empty vector.
    ASSERT_EQ(shownPage, 0);
    EXPECT_EQ(program.gameState.score, 0);

    const ExpectedPage expected = expectedFirstBlock(program, 7);
    const std::span<const Colour, PageBytes> page(shown.data(), PageBytes);
    // The credits line is ours to word: only its place, right of x 311 on its text row and
    // at most 31 characters long, is checked.
    EXPECT_EQ(testing::differences(expected, page, 1, 1, 640, 30), std::vector<std::string>{});
    // Together the four comparisons cover the page except x 311 to 620 on rows 31 to 40, room for
    // 31 characters of 10 pixels.
    EXPECT_EQ(testing::differences(expected, page, 1, 41, 640, 350), std::vector<std::string>{});
    EXPECT_EQ(testing::differences(expected, page, 1, 31, 310, 40), std::vector<std::string>{});
    EXPECT_EQ(testing::differences(expected, page, 621, 31, 640, 40), std::vector<std::string>{});
    // Background alone would pass the colour check, so at least one pixel of colour 14 is also
    // required.
    bool creditsDrawn = false;
    for (int y = 31; y <= 40; ++y)
        for (int x = 311; x <= 620; ++x) {
            const Colour c = shown[(y - 1) * ScreenWidth + (x - 1)];
            EXPECT_TRUE(c == 1 || c == 14) << x << ", " << y;
            creditsDrawn = creditsDrawn || c == 14;
        }
    EXPECT_TRUE(creditsDrawn);
}

}  // namespace
}  // namespace quorvel
