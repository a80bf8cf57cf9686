/*
 * Checks the title screen in layers, because not all of it is fixed pixel by pixel. Digit clips
 * and text lines are compared with an expected page, the credits line is held only to its colours,
 * width and maker's name, and the logo is judged by the extent and pixel count of each letter,
 * with exact strokes for two of them. The last test checks what the screen leaves in the keyboard
 * when it returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "screens/kelvanware_address.h"
#include "screens/title_screen.h"
#include "tests/screens/expected_page.h"
#include "tests/screens/screen_run.h"

namespace quorvel {
namespace {

using testing::Area;
using testing::ExpectedPage;
using testing::ScreenRun;

// The logo's letters: the colour each is drawn in and the rectangle it must span exactly.
struct LetterCell {
    Colour colour;
    Area cell;
};
// Cells include both corners, so most are 40 pixels square; the U is 41 by 41. Each letter needs a
// colour of its own, because the span test tells the letters apart by colour alone.
constexpr std::array<LetterCell, 7> LogoCells{{
    {10, {291, 61, 330, 100}},  // Q
    {13, {341, 81, 381, 121}},  // U
    {12, {391, 61, 430, 100}},  // O
    {11, {441, 81, 480, 120}},  // R
    {14, {481, 61, 520, 100}},  // V
    {15, {531, 81, 570, 120}},  // E
    {2, {581, 61, 620, 100}},   // L
}};
// The smallest rectangle around all the cells: Q gives the left and top edges, L the right edge
// and U the bottom one.
constexpr Area LogoArea{291, 61, 620, 121};
constexpr Area CreditsLine{11, 231, 640, 240};

// Leaves out the logo and the credits line, so a comparison with this page has to skip both areas.
ExpectedPage expectedTitle(const Program& program) {
    ExpectedPage page;
    page.fill(1, 1, 640, 350, 1);
    // The two arrays are read in pairs by digit: 0 goes to (21, 21) and 9 to (11, 181).
    const int digitX[] = {21, 71, 141, 231, 451, 561, 601, 441, 251, 11};
    const int digitY[] = {21, 81, 71, 161, 311, 201, 11, 171, 91, 181};
    for (int d = 0; d < 10; ++d)
        page.put(program.digitClips[d], digitX[d], digitY[d]);
    page.text(program.glyphAtlas, "Suggested Contribution : $12.95", 11, 261);
    page.text(program.glyphAtlas, "More Information Available Under Option 3 In Main Menu", 11,
              271);
    page.text(program.glyphAtlas, "Press Any Key To Continue.....", 11, 281);
    return page;
}

Colour at(const std::vector<Colour>& page, int x, int y) {
    return page[(y - 1) * ScreenWidth + (x - 1)];
}

TEST(TitleScreenTest, DrawsTheLayoutAndLeavesItUnchangedWhileWaiting) {
    ScreenRun run("wait 2\nkey x\n");
    showTitleScreen(run.program);
    EXPECT_EQ(run.test.machine->screen.drawingPage(), 0);
    EXPECT_EQ(run.test.machine->screen.shownPage(), 0);
    // Fatal, because shown(0) below needs at least one read, and a handful of polls would say
    // little about the page staying unchanged.
    ASSERT_GT(run.reads.size(), 10u) << "the wait should take many polls";
    for (const ScreenRun::Read& read : run.reads) {
        EXPECT_FALSE(read.waiting);
        EXPECT_EQ(read.shown, run.shown(0));
    }

    const std::vector<Colour>& shown = run.shown(0);
    const ExpectedPage expected = expectedTitle(run.program);
    std::size_t differences = 0;
    for (int y = 1; y <= ScreenHeight; ++y)
        for (int x = 1; x <= ScreenWidth; ++x) {
            if (CreditsLine.contains(x, y)) {
                // Free wording: only text colours, nothing beyond the screen's edge to check.
                const Colour c = at(shown, x, y);
                EXPECT_TRUE(c == 1 || c == 14) << x << "," << y;
            } else if (!LogoArea.contains(x, y)) {
                differences += at(shown, x, y) != at(expected.pixels, x, y);
            }
        }
    EXPECT_EQ(differences, 0u);
}

TEST(TitleScreenTest, EachLogoLetterSpansItsCellInItsColourWithoutFilling) {
    ScreenRun run("key x\n");
    showTitleScreen(run.program);
    const std::vector<Colour>& shown = run.shown(0);

    std::map<Colour, Area> spans;
    std::map<Colour, int> counts;
    for (int y = LogoArea.y1; y <= LogoArea.y2; ++y)
        for (int x = LogoArea.x1; x <= LogoArea.x2; ++x) {
            const Colour c = at(shown, x, y);
            if (c == 1)
                continue;
            // Only the first pixel of a colour inserts an area, one pixel in size; later pixels
            // get the stored area back and widen it.
            auto [span, fresh] = spans.try_emplace(c, Area{x, y, x, y});
            Area& a = span->second;
            a = {std::min(a.x1, x), std::min(a.y1, y), std::max(a.x2, x), std::max(a.y2, y)};
            ++counts[c];
        }
    // Seven colours here and each letter's colour found below together rule out any stray colour
    // in the logo area.
    ASSERT_EQ(spans.size(), LogoCells.size()) << "only the seven letter colours on blue";
    for (const LetterCell& letter : LogoCells) {
        SCOPED_TRACE(static_cast<int>(letter.colour));
        ASSERT_TRUE(spans.count(letter.colour));
        const Area span = spans[letter.colour];
        EXPECT_EQ(span.x1, letter.cell.x1);
        EXPECT_EQ(span.y1, letter.cell.y1);
        EXPECT_EQ(span.x2, letter.cell.x2);
        EXPECT_EQ(span.y2, letter.cell.y2);
        // One-pixel strokes: far fewer pixels than a quarter of the cell.
        const int area =
            (letter.cell.x2 - letter.cell.x1 + 1) * (letter.cell.y2 - letter.cell.y1 + 1);
        // A 40 by 40 cell has 1600 pixels, so its letter must use fewer than 400; a filled shape
        // would go over.
        EXPECT_LT(counts[letter.colour], area / 4);
    }
}

TEST(TitleScreenTest, UAndLHaveTheirGivenStrokes) {
    ScreenRun run("key x\n");
    showTitleScreen(run.program);
    const std::vector<Colour>& shown = run.shown(0);
    for (int y = 81; y <= 101; ++y) {
        EXPECT_EQ(at(shown, 341, y), 13) << y;
        EXPECT_EQ(at(shown, 381, y), 13) << y;
    }
    // The bowl is centred between the sides, at (341 + 381) / 2 = 361, and reaches 20 pixels below
    // row 101, where the straight sides end.
    EXPECT_EQ(at(shown, 361, 121), 13);  // the lowest point of the bowl
    for (int x = 342; x <= 380; ++x)
        for (int y = 81; y < 101; ++y)
            EXPECT_NE(at(shown, x, y), 13) << "the bowl is the lower half only: " << x << "," << y;
    for (int y = 61; y <= 100; ++y)
        EXPECT_EQ(at(shown, 581, y), 2) << y;
    for (int x = 581; x <= 620; ++x)
        EXPECT_EQ(at(shown, x, 100), 2) << x;
}

TEST(TitleScreenTest, TheCreditsLineFitsAndNamesTheMaker) {
    // At ten pixels each from x 11, 63 characters end exactly at x 640.
    EXPECT_LE(TitleCredits.size(), 63u);
    EXPECT_TRUE(testing::drawableText(TitleCredits));
    EXPECT_NE(TitleCredits.find(MakerName), std::string_view::npos);
}

TEST(TitleScreenTest, TheKeyThatEndsTheWaitIsTakenWhole) {
    // Whatever ends the wait, an extended key included, the next reader sees only the key after.
    for (const char* first : {"1", "ESC", "LEFT", "F1", "ALT+Q"}) {
        SCOPED_TRACE(first);
        ScreenRun run(std::string("key ") + first + " z\n");
        showTitleScreen(run.program);
        // Has to come before the waitKey below, which goes through the same watched keyboard and
        // adds a read of its own.
        EXPECT_EQ(run.reads.size(), 1u) << "a pending key ends the wait at once";
        EXPECT_EQ(run.program.platform.keyboard.waitKey(), "z");
    }
}

}  // namespace
}  // namespace quorvel
