/*
 * Runs STAND and CLIPS lines through InProcessCommandRunner and checks the pixels and the shown
 * version they leave behind. The runner gets both a PageScreen and the PageMemory under it, so a
 * test can draw through the screen and read the result straight from the memory. One test compares
 * whole image sets with those built by a machine's own command runner, one feeds in refused lines,
 * and one draws a single cell.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/digit_clips.h"
#include "assets/glyph_atlas.h"
#include "machine/in_process_command_runner.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::TestMachine;

// The drawing commands called in-process must leave exactly what the programs leave.
TEST(InProcessCommandRunnerTest, StartUpBuildsTheSameImagesAsTheProgramsDo) {
    TestMachine started;
    headless::HeadlessMachine& s = *started.machine;
    GlyphAtlas startedGlyphs;
    DigitClips startedDigits;
    buildGlyphAtlas(s.screen, s.commandRunner, startedGlyphs);
    buildDigitClips(s.screen, s.commandRunner, startedDigits);

    TestMachine inProcess;
    headless::HeadlessMachine& m = *inProcess.machine;
    InProcessCommandRunner runner(m.screen, m.memory);
    GlyphAtlas glyphs;
    DigitClips digits;
    buildGlyphAtlas(m.screen, runner, glyphs);
    buildDigitClips(m.screen, runner, digits);

    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Two empty images would compare equal, so emptiness is ruled out as well.
        EXPECT_FALSE(glyphs[i].empty()) << i;
        EXPECT_EQ(glyphs[i].pixels, startedGlyphs[i].pixels) << i;
    }
    for (std::size_t d = 0; d < digits.size(); ++d) {
        EXPECT_FALSE(digits[d].empty()) << d;
        EXPECT_EQ(digits[d].pixels, startedDigits[d].pixels) << d;
    }
    EXPECT_TRUE(std::all_of(m.memory.page(0).begin(), m.memory.page(0).end(), [](Colour c) {
        return c == 0;
    })) << "the shown page stays as it was";
}

class InProcessLinesTest : public ::testing::TestWithParam<const char*> {};

// Lines a shell would refuse, or run as something else, and options the commands refuse: the page
// stays as it was and the game goes on.
TEST_P(InProcessLinesTest, LeavesThePageUntouched) {
    PageMemory memory;
    PageScreen screen(memory);
    InProcessCommandRunner runner(screen, memory);
    // The fill lands on page 1 and gives it a known, non-zero content, so a pixel drawn in any
    // other colour shows up.
    screen.selectPages(1, 0);
    screen.fillBox(1, 1, 640, 350, 6);
    // Read after the fill, so only runCommand can account for a change.
    const auto before = screen.shownVersion();
    runner.runCommand(GetParam());
    EXPECT_TRUE(
        std::all_of(memory.page(1).begin(), memory.page(1).end(), [](Colour c) { return c == 6; }));
    EXPECT_EQ(screen.shownVersion(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, InProcessLinesTest,
    ::testing::Values("", "DIR", "stand /CH:065 /SIZE:00100010 /FC:14 /BGC:01",
                      "STAND /CH:065 /SIZE:00100010 /FC:14 /BGC:01; CLIPS /CLIP:ONE#",
                      "STAND  /CH:065 /SIZE:00100010 /FC:14 /BGC:01", "STAND /CH:999", "STAND /?",
                      "CLIPS /CLIP:TEN# /FC:00 /BGC:14", "/usr/bin/STAND /CH:065"));

TEST(InProcessCommandRunnerTest, DrawsOnTheDrawingPageAndShowsIt) {
    PageMemory memory;
    PageScreen screen(memory);
    InProcessCommandRunner runner(screen, memory);
    const auto before = screen.shownVersion();
    runner.runCommand("CLIPS /CLIP:SEVEN# /FC:00 /BGC:14");
    EXPECT_NE(screen.shownVersion(), before);
    // A 25 x 25 cell of black on yellow at the top-left, nothing beyond it.
    const auto page = memory.page(0);
    // Pixel (x, y) is at y * 640 + x; the cell has 25 * 25 = 625 of them.
    int yellow = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            yellow += page[y * 640 + x] == 14;
        }
    }
    EXPECT_GT(yellow, 300);
    // Index 25 is the first pixel right of the cell in the top row; 25 * 640 = 16000 is the first
    // one below it in the left column.
    EXPECT_EQ(page[25], 0);
    EXPECT_EQ(page[25 * 640], 0);
}

}  // namespace
}  // namespace quorvel
