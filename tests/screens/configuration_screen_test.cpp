/*
 * Runs the configuration screen on scripted keys and compares the page shown at each key read with
 * one built here from the expected texts. Read 0 sees the page before any key, and read n the page
 * after n key reads. Besides the pixels, the tests check the settings left in the program. The
 * last test goes through the main menu to show that the changes outlive the screen.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/main_menu.h"
#include "screens/configuration_screen.h"
#include "tests/screens/expected_page.h"
#include "tests/screens/screen_run.h"

namespace quorvel {
namespace {

using testing::Area;
using testing::differencesIn;
using testing::ExpectedPage;
using testing::ScreenRun;
using testing::WholePage;

// Where each item's value stands: items 1 to 6 in order.
constexpr std::array<int, 6> ValueY{51, 61, 71, 81, 111, 121};
constexpr int ValueX = 331;

// The page with the value texts of items 1 to 6 as given.
ExpectedPage expectedConfiguration(const Program& program,
                                   const std::array<std::string, 6>& values) {
    const GlyphAtlas& atlas = program.glyphAtlas;
    ExpectedPage page;
    // The whole page gets the background colour first, so leftovers outside the texts count as
    // differences too.
    page.fill(1, 1, 640, 350, 1);
    page.text(atlas, "Quorvel 1.00 - Configuration", 181, 11);
    page.text(atlas, "Elimination Rules :", 11, 41);
    page.text(atlas, "(1) Three Consecutive Numbers -", 11, 51);
    page.text(atlas, "(2) Three Even Numbers        -", 11, 61);
    page.text(atlas, "(3) Three Odd Numbers         -", 11, 71);
    page.text(atlas, "(4) Three Same Numbers        -", 11, 81);
    page.text(atlas, "Miscellaneous Settings", 11, 101);
    page.text(atlas, "(5) Falling Time Delay        -", 11, 111);
    page.text(atlas, "(6) Sound Effects             -", 11, 121);
    page.text(atlas, "Press ESC To Go Back To Main Menu", 11, 311);
    page.text(atlas, "Choose Item To Change.....", 11, 321);
    for (std::size_t item = 0; item < values.size(); ++item)
        page.text(atlas, values[item], ValueX, ValueY[item]);
    return page;
}

// The texts are padded to three characters. "On " has to wipe the last letter of "Off", and ".2 "
// the 5 of ".25".
const std::array<std::string, 6> Defaults{"On ", "On ", "On ", "On ", ".2 ", "On "};

// The value cells of one item, wide enough to catch any leftover character.
Area valueArea(int item) {
    // Ends just above the next item: for item 5 it runs from y 111 to 120, and item 6 starts at
    // 121.
    return {ValueX, ValueY[item - 1], ValueX + 69, ValueY[item - 1] + 9};
}

TEST(ConfigurationScreenTest, DrawsLabelsAndDefaultValuesAndLeavesOnEscape) {
    ScreenRun run("key ESC\n");
    // The screen must paint over all of this itself, or the comparison with the whole page fails.
    run.test.machine->screen.fillBox(1, 1, 640, 350, 9);  // whatever the menu left
    showConfiguration(run.program);
    // ESC is the only key, so exactly one read happens, and it has to be a waiting one.
    ASSERT_EQ(run.reads.size(), 1u);
    EXPECT_TRUE(run.reads[0].waiting);
    EXPECT_EQ(
        differencesIn(run.shown(0), expectedConfiguration(run.program, Defaults).pixels, WholePage),
        0u);
    // Fresh settings to compare with: looking at the screen and leaving it must change none of
    // them.
    const Settings defaults;
    EXPECT_EQ(run.program.settings.ruleOff, defaults.ruleOff);
    EXPECT_EQ(run.program.settings.fallDelay, defaults.fallDelay);
    EXPECT_EQ(run.program.settings.soundOff, defaults.soundOff);
}

TEST(ConfigurationScreenTest, FiveStepsTheDelayWithoutLeavingAStrayDigit) {
    ScreenRun run("key 5 5 5 5 5 5 ESC\n");
    showConfiguration(run.program);
    // The delay grows in steps of .05 and goes from .3 back to .05, so six presses lead round to
    // .2. Seven reads belong to them, the last one taking ESC.
    const std::array<std::string, 7> shownDelays{".2", ".25", ".3", ".05", ".1", ".15", ".2"};
    ASSERT_EQ(run.reads.size(), shownDelays.size());
    for (std::size_t i = 0; i < shownDelays.size(); ++i) {
        SCOPED_TRACE(shownDelays[i]);
        std::array<std::string, 6> values = Defaults;
        values[4] = shownDelays[i];
        const ExpectedPage expected = expectedConfiguration(run.program, values);
        // Going from .25 to .3 is where a 5 could stay behind, so the whole value area is compared
        // and not just the new digits.
        EXPECT_EQ(differencesIn(run.shown(i), expected.pixels, valueArea(5)), 0u);
    }
    // Compared exactly, so six steps may leave no rounding drift in the stored delay.
    EXPECT_EQ(run.program.settings.fallDelay, 0.2f);
}

TEST(ConfigurationScreenTest, EachKeyChangesOnlyItsOwnItem) {
    ScreenRun run("key 1 2 3 4 6 1 ESC\n");
    showConfiguration(run.program);
    ASSERT_EQ(run.reads.size(), 7u);
    // After keys 1, 2, 3, 4 and 6 the items switch off one by one; a second 1 switches 1 back on.
    std::array<std::string, 6> values = Defaults;
    const int items[] = {1, 2, 3, 4, 6, 1};
    // Starts at 1 because read 0 comes before any key; the key that changed the page for this read
    // is items[read - 1].
    for (std::size_t read = 1; read < run.reads.size(); ++read) {
        const int item = items[read - 1];
        // The expected values carry over from key to key, so a key that also touched another item
        // would show up in the whole page comparison.
        values[item - 1] = values[item - 1] == "On " ? "Off" : "On ";
        SCOPED_TRACE(read);
        EXPECT_EQ(differencesIn(run.shown(read), expectedConfiguration(run.program, values).pixels,
                                WholePage),
                  0u);
    }
    const Settings& settings = run.program.settings;
    EXPECT_TRUE(settings.ruleApplies(1));
    for (int rule = 2; rule <= 4; ++rule)
        EXPECT_FALSE(settings.ruleApplies(rule)) << rule;
    EXPECT_FALSE(settings.soundOn());
    EXPECT_EQ(settings.fallDelay, 0.2f);
}

TEST(ConfigurationScreenTest, KeysWithoutMeaningChangeNothingButAreRedrawnOver) {
    // 7, a letter, the shifted 1, Enter and both halves of an arrow key.
    ScreenRun run("key 7 q ! ENTER LEFT ESC\n");
    // The page is painted over after each read, which shows what the screen draws again before the
    // next one.
    run.smearAfterRead = true;
    showConfiguration(run.program);
    // Five single keys, two reads for LEFT and one for ESC would be eight, but ESC is the fifth:
    // 7, q, !, ENTER, two halves of LEFT and ESC make seven.
    ASSERT_EQ(run.reads.size(), 7u);
    const ExpectedPage defaults = expectedConfiguration(run.program, Defaults);
    EXPECT_EQ(differencesIn(run.shown(0), defaults.pixels, WholePage), 0u);
    // The labels are not drawn again, so only the values come back after the smear.
    ExpectedPage valuesOnly;
    // This has to be the colour the smear leaves, since everything outside the values is expected
    // to keep it.
    valuesOnly.fill(1, 1, 640, 350, 4);
    for (int item = 1; item <= 6; ++item)
        valuesOnly.text(run.program.glyphAtlas, Defaults[item - 1], ValueX, ValueY[item - 1]);
    for (std::size_t read = 1; read < run.reads.size(); ++read)
        EXPECT_EQ(differencesIn(run.shown(read), valuesOnly.pixels, WholePage), 0u) << read;
    EXPECT_EQ(run.program.settings.ruleOff, Settings{}.ruleOff);
    EXPECT_TRUE(run.program.settings.soundOn());
    EXPECT_EQ(run.program.settings.fallDelay, 0.2f);
}

TEST(ConfigurationScreenTest, ValuesStayAsLeftWhenComingBackThroughTheMainMenu) {
    // Main menu 2, then 3 and 5 on the screen, ESC, back in with 2, ESC, and 5 ends the menu.
    ScreenRun run("key 2 3 5 ESC 2 ESC 5\n");
    runMainMenu(run.program);
    // Reads 0, 4 and 6 belong to the menu, and 1, 2, 3 and 5 to the configuration screen.
    ASSERT_EQ(run.reads.size(), 7u);
    std::array<std::string, 6> values = Defaults;
    values[2] = "Off";
    values[4] = ".25";
    const ExpectedPage changed = expectedConfiguration(run.program, values);
    // Read 3 is the first ESC, after both changes; read 5 is the ESC of the second visit, which
    // must show the same page.
    EXPECT_EQ(differencesIn(run.shown(3), changed.pixels, WholePage), 0u);
    EXPECT_EQ(differencesIn(run.shown(5), changed.pixels, WholePage), 0u);
    EXPECT_FALSE(run.program.settings.ruleApplies(3));
    EXPECT_EQ(run.program.settings.fallDelay, 0.25f);
}

}  // namespace
}  // namespace quorvel
