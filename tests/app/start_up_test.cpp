/*
 * Runs startUp() on a simulated machine and checks what it leaves behind: the captured glyph and
 * digit images, the settings and the seeded random numbers. Two tests build a second Program from
 * the machine's own services with just the command runner exchanged, either to look at the screen
 * after each drawing command or to make the commands draw nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/start_up.h"
#include "services/program_end.h"
#include "tests/app/watching_platform.h"

namespace quorvel {
namespace {

using testing::TestMachine;
using testing::WatchingCommandRunner;

// Page 0 as start-up leaves it before the builds: black with the waiting line in console text.
std::vector<Colour> pleaseWaitPage() {
    PageMemory memory;
    PageScreen screen(memory);
    screen.printText(23, 1, "Please Wait.....");
    auto page = screen.pagePixels(0);
    // The pixels are copied into a vector because the local page memory ends with this function.
    return {page.begin(), page.end()};
}

TEST(StartUpTest, BuildsAllPicturesOnTheHiddenPageWhilePleaseWaitIsShown) {
    TestMachine machine("key 5\nkey 5\n");
    headless::HeadlessMachine& m = *machine.machine;
    const std::vector<Colour> expected = pleaseWaitPage();
    std::vector<std::string> lines;
    // The callback runs after each command has been carried out, so the page checks are repeated
    // for every picture, not just once at the end.
    WatchingCommandRunner runner(m.commandRunner, [&](std::string_view line) {
        lines.emplace_back(line);
        EXPECT_EQ(m.screen.drawingPage(), 1);
        EXPECT_EQ(m.screen.shownPage(), 0);
        auto shown = m.screen.shownPixels();
        // This form of std::equal takes its length from the shown pixels, so the expected page
        // must be at least as long.
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), expected.begin())) << line;
    });
    Platform platform = m.platform();
    // The screen is still the machine's own, which is why the callback can watch this program
    // through m.screen.
    Program program(Platform{platform.screen, platform.keyboard, platform.clock, platform.random,
                             platform.speaker, platform.printer, runner});
    startUp(program);

    // 49 STAND commands at 0 to 48 and ten CLIPS commands at 49 to 58 make 59. Character codes do
    // not map straight to positions: code 48 is at 9, not at 48 - 32 = 16, so inserting a
    // character shifts the indexes below.
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines.front(), "STAND /CH:032 /SIZE:00100010 /FC:14 /BGC:01");
    EXPECT_EQ(lines[9], "STAND /CH:048 /SIZE:00100010 /FC:14 /BGC:01");
    EXPECT_EQ(lines[48], "STAND /CH:090 /SIZE:00100010 /FC:14 /BGC:01");
    EXPECT_EQ(lines[49], "CLIPS /CLIP:ZERO# /FC:00 /BGC:14");
    EXPECT_EQ(lines[52], "CLIPS /CLIP:THREE# /FC:00 /BGC:14");
    EXPECT_EQ(lines.back(), "CLIPS /CLIP:NINE# /FC:00 /BGC:14");
    for (const Image& image : program.glyphAtlas) {
        EXPECT_EQ(image.width, 10);
        EXPECT_EQ(image.height, 10);
    }
    for (const Image& image : program.digitClips) {
        EXPECT_EQ(image.width, 25);
        EXPECT_EQ(image.height, 25);
    }
}

TEST(StartUpTest, GivesTheSettingsTheirDefaultsAndSeedsFromTheClock) {
    TestMachine machine("key 5\nkey 5\n", 3600.0);
    Program& program = *machine.program;
    // Both settings are spoiled first, so the defaults found afterwards must come from startUp()
    // and not from construction.
    program.settings.fallDelay = 0.05f;
    program.settings.ruleOffAt(3) = -1;
    startUp(program);
    EXPECT_EQ(program.settings.fallDelay, 0.2f);
    EXPECT_TRUE(program.settings.ruleApplies(3));
    EXPECT_TRUE(program.settings.soundOn());

    // A second generator seeded from the same clock must give the same next number. That relies on
    // the clock reading the same here as at seeding, and on startUp() drawing no number after it
    // seeds.
    MtRandom expected;
    expected.seedRandom(machine.machine->clock.secondsSinceMidnight());
    EXPECT_EQ(machine.machine->random.nextRandom(), expected.nextRandom());
}

TEST(StartUpTest, AFailingDrawingCommandLeavesItsRectangleAndStartUpRunsOn) {
    TestMachine machine("key 5\nkey 5\n");
    headless::HeadlessMachine& m = *machine.machine;
    // runCommand returns nothing, so startUp() gets no word that a command drew nothing and goes
    // on to capture the page as it is.
    struct Failing final : CommandRunner {
        void runCommand(std::string_view) override {}
    } failing;
    Platform platform = m.platform();
    Program program(Platform{platform.screen, platform.keyboard, platform.clock, platform.random,
                             platform.speaker, platform.printer, failing});
    startUp(program);
    // Page 1 was never drawn on, so every capture took black.
    for (const Image& image : program.glyphAtlas)
        EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0), 100);
}

}  // namespace
}  // namespace quorvel
