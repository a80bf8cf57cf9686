/*
 * Checks the main menu against a second drawing of it, built here from the same images but without
 * the program's screen code. One test draws the menu once over leftovers and compares it with that
 * page. The other runs the menu loop on scripted keys, copies the screen whenever the loop waits
 * for a key, and expects the same picture each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "app/main_menu.h"
#include "tests/app/watching_platform.h"

namespace quorvel {
namespace {

using testing::fillSyntheticAssets;
using testing::TestMachine;
using testing::WatchingKeyboard;

// The main menu as its layout describes it, drawn pixel by pixel from the program's images.
std::vector<Colour> expectedMenu(const Program& program) {
    std::vector<Colour> page(PageBytes, 0);
    // Coordinates start at 1, as in the program's layout, while the page is a flat array from 0.
    // On a 640 wide screen (21, 301) is element 300 * 640 + 20 = 192020.
    auto set = [&](int x, int y, Colour c) { page[(y - 1) * ScreenWidth + (x - 1)] = c; };
    auto box = [&](int x1, int y1, int x2, int y2, Colour c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                set(x, y, c);
    };
    // Exclusive or combines the image with what is already there: colour 3 over 5 gives 6, and
    // over black it stays 3. Otherwise the image replaces what it covers, its black pixels
    // included.
    auto put = [&](const Image& image, int x, int y, bool exclusiveOr) {
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                Colour& target = page[(y - 1 + row) * ScreenWidth + (x - 1 + column)];
                Colour pixel = image.at(column, row);
                target = exclusiveOr ? static_cast<Colour>(target ^ pixel) : pixel;
            }
    };
    // A glyph's place in GlyphCharacters is also its index in glyphAtlas, and lower case letters
    // use the upper case images. A character without an image fails the test and ends only this
    // line of text, since ASSERT_NE returns from the lambda.
    auto text = [&](std::string_view line, int x, int y) {
        for (char c : line) {
            auto at = std::find(GlyphCharacters.begin(), GlyphCharacters.end(),
                                static_cast<unsigned char>(std::toupper(c)));
            ASSERT_NE(at, GlyphCharacters.end()) << "no image for " << c;
            put(program.glyphAtlas[at - GlyphCharacters.begin()], x, y, false);
            x += 10;
        }
    };
    box(1, 1, 640, 1, 15);
    box(1, 350, 640, 350, 15);
    box(1, 1, 1, 350, 15);
    box(640, 1, 640, 350, 15);
    text("Kelvanware Quorvel Version 1.00", 166, 6);
    // The order matters: the second box covers all of the first but a strip 20 pixels wide along
    // its top and left.
    box(161, 41, 500, 140, 6);
    box(181, 61, 520, 160, 1);
    const std::array<std::string_view, 5> lines{"<1> Start Game", "<2> Game Configuration",
                                                "<3> Help", "<4> Contribute",
                                                "<5> Exit Game - Back To DOS"};
    for (std::size_t i = 0; i < lines.size(); ++i)
        text(lines[i], 201, 76 + 15 * static_cast<int>(i));
    const int digitX[] = {21, 51, 81, 111, 141, 171, 201, 231, 261, 291};
    const int digitY[] = {301, 321, 281, 291, 316, 301, 296, 306, 271, 286};
    for (int d = 0; d < 10; ++d)
        put(program.digitClips[d], digitX[d], digitY[d], true);
    return page;
}

// The credits lines are free text; this region is checked only for staying within bounds.
bool inCredits(std::size_t index) {
    // Undoes the index calculation of expectedMenu, back to coordinates that start at 1.
    int x = static_cast<int>(index % ScreenWidth) + 1;
    int y = static_cast<int>(index / ScreenWidth) + 1;
    return x >= 401 && x <= 590 && y >= 311 && y <= 330;
}

class MainMenuTest : public ::testing::Test {
  protected:
    explicit MainMenuTest(const char* script = "") : machine(script) {}
    void SetUp() override { fillSyntheticAssets(*machine.program); }

    TestMachine machine;
};

TEST_F(MainMenuTest, DrawsTheLayoutExactly) {
    Program& program = *machine.program;
    // Starting on page 1 gives the shownPage check below its force: drawMainMenu has to switch to
    // page 0 itself.
    program.platform.screen.selectPages(1, 1);
    program.platform.screen.fillBox(1, 1, 640, 350, 9);  // leftovers of an earlier screen
    drawMainMenu(program);
    const auto shown = machine.machine->screen.shownPixels();
    EXPECT_EQ(machine.machine->screen.shownPage(), 0);
    const std::vector<Colour> expected = expectedMenu(program);
    // Counted rather than expected one by one, so a shifted menu gives one failure instead of
    // thousands.
    std::size_t differences = 0;
    for (std::size_t i = 0; i < PageBytes; ++i) {
        if (inCredits(i)) {
            EXPECT_TRUE(shown[i] == 0 || shown[i] == 1 || shown[i] == 14);
        } else if (shown[i] != expected[i]) {
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0u);
}

TEST(MainMenuLoopTest, StrayKeysRedrawTheSameMenuAndFiveEnds) {
    // The second line's key must still be unread when the loop ends, which the last check relies
    // on.
    TestMachine machine("key 6 a ESC ENTER LEFT ALT+Q 5\nkey 1\n");
    headless::HeadlessMachine& m = *machine.machine;
    std::vector<std::vector<Colour>> seen;
    // The pixels are copied, because the loop draws over the same screen before its next read.
    WatchingKeyboard keyboard(m.keyboard, [&](bool waiting) {
        if (waiting)
            seen.emplace_back(m.screen.shownPixels().begin(), m.screen.shownPixels().end());
    });
    Platform platform = m.platform();
    // The same machine with only the keyboard exchanged, so that each read of the loop passes
    // through the watcher. This program is separate from machine.program and needs its own images.
    Program program(Platform{platform.screen, keyboard, platform.clock, platform.random,
                             platform.speaker, platform.printer, platform.commandRunner});
    fillSyntheticAssets(program);
    runMainMenu(program);
    // 6, a, ESC, ENTER, the two halves of LEFT and of ALT+Q, then 5: nine reads, one menu each.
    ASSERT_EQ(seen.size(), 9u);
    // Digits drawn with exclusive or would vanish if drawn again over themselves, so a redraw that
    // did not clear the page first would show up here.
    for (const auto& page : seen)
        EXPECT_EQ(page, seen.front());
    EXPECT_EQ(m.keyboard.pollKey(), "1");  // "5" ended the loop on its first press
}

}  // namespace
}  // namespace quorvel
