/*
 * Plays games from a given list of digits and checks the tank, the screen, the score, the tones
 * and the timing. A test sets up its callbacks first and then calls play(), which runs them when a
 * numbered block starts, when a pause waits for a key or when the game is over. The callbacks
 * press keys, change the tank or note what is on the screen, and quitNow() ends a run at a known
 * block. Time comes from a virtual timeline, so step lengths can be compared in clock ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tank_geometry.h"
#include "rules/tank.h"
#include "tests/game/game_harness.h"

namespace quorvel {
namespace {

using testing::ExpectedPage;
using testing::GameHarness;

const std::string Escape = "\x1b";
// An extended key is a NUL followed by its scan code. The braces keep the NUL, whereas building
// the string from a plain literal would stop at it.
const std::string Left{'\0', 75};
const std::string Right{'\0', 77};

void rulesOff(Program& program) {
    // With all four rules off, neighbours such as 1 2 3 stay where they land, so a test can read
    // each block's resting place.
    for (int rule = 1; rule <= 4; ++rule)
        program.settings.ruleOffAt(rule) = -1;
}

// Whether the cell shows the picture of the digit.
bool showsDigit(GameHarness& game, int digit, int column, int row) {
    const CellPoint origin = cellOrigin(column, row);
    const Image& clip = game.program().digitClips[static_cast<std::size_t>(digit)];
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x)
            if (testing::pixelAt(game.screen(), 0, origin.x + x, origin.y + y) != clip.at(x, y))
                return false;
    return true;
}

TEST(FallingLoopTest, AStepReadsTheKeyboardBeforeTheClockUntilTheDelayHasPassed) {
    GameHarness game({5});
    std::vector<std::string> log;
    game.atBlock[2] = [&] { game.quitNow(); };
    // One shared log for keyboard, clock and speaker is what shows the order of events across the
    // three.
    game.keys.log = game.clock.log = game.speaker.log = &log;
    game.play();
    // The step start, then four polls of one tick each, the clock read after every poll.
    const std::vector<std::string> firstStep{"clock", "poll",  "clock", "poll",  "clock",
                                             "poll",  "clock", "poll",  "clock", "tone"};
    // The log runs on to the end of the game, so only its first ten entries are compared, and
    // there must be that many for the range to be valid.
    ASSERT_GE(log.size(), firstStep.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 10), firstStep);
}

TEST(FallingLoopTest, BlocksSpawnInTurnWhereverThePlayerSteersThem) {
    GameHarness game({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1});
    rulesOff(game.program());
    std::vector<int> spawnedAt;
    for (int block = 1; block <= 11; ++block) {
        game.atBlock[block] = [&, block] {
            // Block 10 carries the digit 0 and block 11 the digit 1, as in the list above.
            const int digit = (block % 10);
            // Every column of the top row is searched, so a digit showing in two places or in none
            // would also upset the list of spawn columns.
            for (int column = 1; column <= TankColumns; ++column)
                if (showsDigit(game, digit, column, 1))
                    spawnedAt.push_back(column);
            if (block == 1)
                game.keys.press(Left);  // wraps from column 1 to 10
            if (block == 3)
                game.keys.press(Right);
            if (block == 10)
                game.keys.press(Right);  // wraps from column 10 to 1
        };
    }
    game.atBlock[12] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    EXPECT_EQ(spawnedAt, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    // Block 1 goes left to column 10 and block 3 goes right to column 4, where block 4 lands on
    // top of it. Block 10, the digit 0, wraps to column 1 and block 11 comes down on it. The -1
    // entries are cells that stay empty.
    const int row11[] = {1, -1, -1, 4, -1, -1, -1, -1, -1, -1};
    const int row12[] = {0, 2, -1, 3, 5, 6, 7, 8, 9, 1};
    for (int column = 1; column <= TankColumns; ++column) {
        EXPECT_EQ(cellValue(game.tank(), column, 11), row11[column - 1]) << column;
        EXPECT_EQ(cellValue(game.tank(), column, 12), row12[column - 1]) << column;
    }
}

TEST(FallingLoopTest, KeysMoveTheBlockOnlyWhereItHasRoomToFall) {
    struct Case {
        const char* name;
        std::string key;
        int fullColumn, fullFrom;  // a stack in rows fullFrom to 12, or none when 0
        int landedColumn, landedRow;
    };
    // 75 and 77, the scan codes of the arrows, are also the character codes of 'K' and 'M', which
    // is why the capitals steer and the small letters do not. A stack from row 2 leaves the target
    // cell in row 1 free but blocks the one below, so the move is refused; a stack from row 3
    // allows it, and the block lands in row 2.
    const Case cases[] = {
        {"left arrow wraps", Left, 0, 0, 10, 12},
        {"right arrow", Right, 0, 0, 2, 12},
        {"capital K", "K", 0, 0, 10, 12},
        {"capital M", "M", 0, 0, 2, 12},
        {"small k", "k", 0, 0, 1, 12},
        {"small m", "m", 0, 0, 1, 12},
        {"another extended key", std::string{'\0', 72}, 0, 0, 1, 12},
        {"target cell taken", Left, 10, 1, 1, 12},
        {"cell below the target taken", Right, 2, 2, 1, 12},
        {"room to fall one row", Right, 2, 3, 2, 2},
    };
    for (const Case& c : cases) {
        GameHarness game({4});
        rulesOff(game.program());
        game.atBlock[1] = [&] {
            if (c.fullColumn != 0)
                testing::stack(game.tank(), c.fullColumn, c.fullFrom, TankRows, 8);
            game.keys.press(c.key);
        };
        game.atBlock[2] = [&] { game.quitNow(); };
        EXPECT_TRUE(game.play()) << c.name;
        EXPECT_EQ(cellValue(game.tank(), c.landedColumn, c.landedRow), 4) << c.name;
        // Nothing is left behind where the block stood before a move: its spawn cell is black.
        ExpectedPage black;
        // Block 2 stands in column 2 by now, so this cell must be black whether block 1 moved or
        // fell straight down.
        const CellRect spawn = cellRect(1, 1);
        EXPECT_EQ(testing::differences(black, game.screen().pagePixels(0), spawn.topLeft.x,
                                       spawn.topLeft.y, spawn.bottomRight.x, spawn.bottomRight.y),
                  std::vector<std::string>{})
            << c.name;
    }
}

TEST(FallingLoopTest, EscapeTwiceQuitsAtOnceLeavingTheGameAsItWas) {
    GameHarness game({3, 6});
    rulesOff(game.program());
    game.atBlock[2] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    // play() also returns true after a filled tank, so its result alone does not tell a quit from
    // a game over.
    EXPECT_FALSE(game.gameOverShown());
    EXPECT_EQ(cellValue(game.tank(), 1, 12), 3);
    EXPECT_TRUE(isCellEmpty(game.tank(), 2, 12));  // the falling block is not kept
    EXPECT_TRUE(showsDigit(game, 6, 2, 1));
    EXPECT_EQ(game.pauseReads, 1);
}

TEST(FallingLoopTest, ResumingShowsAndErasesThePromptAndALongPauseStepsAtOnce) {
    struct Case {
        double pauseSeconds;
        double firstTickAfter;  // clock ticks from the step start
    };
    const double tick = 65536.0 / 1193182.0;
    // A tick is about 0.055 seconds. Pauses of 0 and 0.1 seconds end within the four ticks of the
    // step and do not lengthen it. One second is about 18.2 ticks, well past the delay, so the
    // block falls as soon as the game resumes.
    for (const Case& c : {Case{0.0, 4.0}, Case{0.1, 4.0}, Case{1.0, 1.0 / tick}}) {
        GameHarness game({2});
        double stepStart = 0;
        ExpectedPage prompt(1);
        prompt.text(game.program(), "Press ESC Again To Quit Game.....", 311, 251);
        prompt.text(game.program(), "Any Other Key To Resume Game.....", 311, 261);
        // The starting text makes the comparison with an empty list fail if the pause never
        // happens.
        std::vector<std::string> promptDifferences{"not shown"};
        game.atBlock[1] = [&] {
            stepStart = static_cast<double>(game.timeline().now()) /
                        headless::VirtualTimeline::UnitsPerTick;
            game.keys.press(Escape);
            game.atPause = [&] {
                promptDifferences =
                    testing::differences(prompt, game.screen().pagePixels(0), 311, 251, 640, 270);
                game.timeline().advanceSeconds(c.pauseSeconds);
                game.keys.press(" ");
            };
        };
        std::vector<std::string> erasedDifferences{"not seen"};
        game.atBlock[2] = [&] {
            erasedDifferences = testing::differences(ExpectedPage(1), game.screen().pagePixels(0),
                                                     311, 251, 640, 270);
            game.quitNow();
        };
        EXPECT_TRUE(game.play());
        EXPECT_EQ(promptDifferences, std::vector<std::string>{}) << c.pauseSeconds;
        EXPECT_EQ(erasedDifferences, std::vector<std::string>{}) << c.pauseSeconds;
        const std::vector<double> ticks = game.fallTicks();
        ASSERT_FALSE(ticks.empty());
        // The one-second case ends between two ticks, so the comparison allows for rounding.
        EXPECT_NEAR(ticks[0] - stepStart, c.firstTickAfter, 1e-6) << c.pauseSeconds;
        EXPECT_EQ(cellValue(game.tank(), 1, 12), 2);  // the block did not move
    }
}

TEST(FallingLoopTest, AnArrowAnsweringThePauseLeavesItsScanCodeForTheNextPause) {
    GameHarness game({1, 2, 3});
    rulesOff(game.program());
    game.atBlock[1] = [&] {
        game.keys.press(Escape);
        // Left is two bytes: the pause takes the NUL as its answer and the 75 is held back.
        game.atPause = [&] { game.keys.press(Left); };
    };
    // This pause is answered at once by the held-back scan code, which reads as no move.
    game.atBlock[2] = [&] {
        // With the callback gone, no second Left can be pressed during this pause.
        game.atPause = nullptr;
        game.keys.press(Escape);
    };
    game.atBlock[3] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    EXPECT_EQ(game.pauseReads, 2);  // the pauses of blocks 1 and 3 read the queue
    EXPECT_EQ(cellValue(game.tank(), 1, 12), 1);
    EXPECT_EQ(cellValue(game.tank(), 2, 12), 2);
    // Had either half of the arrow moved block 1, it would have landed here.
    EXPECT_EQ(cellValue(game.tank(), 10, 12), EmptyCell);
}

TEST(FallingLoopTest, KeysTypedDuringASweepWaitForTheNextBlock) {
    GameHarness game({1, 2, 3, 8});
    // Blocks 1 to 3 make 1 2 3, and the key is pressed while their sweep is sounding. Block 4, the
    // digit 8, spawns in column 4, and the waiting key takes it to column 5.
    game.speaker.onTone = [&](const testing::PlayedTone& tone) {
        if (tone.frequency == 950)
            game.keys.press(Right);
    };
    game.atBlock[5] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    EXPECT_EQ(game.program().gameState.score, 123);
    EXPECT_EQ(cellValue(game.tank(), 5, 12), 8);
}

TEST(FallingLoopTest, AFullColumnEndsTheGameOnlyWhenItsTurnComes) {
    GameHarness game({4, 5, 7, 9, 0});
    game.atBlock[1] = [&] {
        // Columns 3 and 4 are full, column 2 lacks only its top block.
        testing::stack(game.tank(), 2, 2, TankRows, 8);
        testing::stack(game.tank(), 3, 1, TankRows, 1);
        testing::stack(game.tank(), 4, 1, TankRows, 8);
        // These replace the top cells that the stacks have just filled, so they must come after
        // them.
        setCell(game.tank(), 3, 1, 6);
        setCell(game.tank(), 4, 1, 4);
    };
    // Block 2 lands in row 1 at once; 5 6 4 there empties the tops of columns 3 and 4 before
    // their turn, so blocks 3 and 4 land there instead of ending the game.
    game.atBlock[5] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    EXPECT_FALSE(game.gameOverShown());
    // The row held 5 6 4 from left to right, but the score expected is 456, with the digits in
    // rising order.
    EXPECT_EQ(game.program().gameState.score, 456);
    EXPECT_EQ(cellValue(game.tank(), 3, 1), 7);
    EXPECT_EQ(cellValue(game.tank(), 4, 1), 9);
    EXPECT_EQ(game.block(), 5);
}

TEST(FallingLoopTest, AFilledTankEndsTheGameAndOnlyEscapeLeavesIt) {
    GameHarness game({1, 2, 4, 5, 7, 8, 0, 3, 6, 9, 2, 1});
    rulesOff(game.program());
    ExpectedPage endText(1);
    endText.text(game.program(), "Hey Man, Game Over!", 311, 251);
    endText.text(game.program(), "Thank You For Playing Quorvel!", 311, 261);
    endText.text(game.program(), "Press ESC To Continue.....", 311, 271);
    std::vector<std::string> endTextDifferences{"not shown"};
    game.atGameOver = [&] {
        endTextDifferences =
            testing::differences(endText, game.screen().pagePixels(0), 311, 251, 640, 280);
        // The first three keys must be passed over, the arrow with both its bytes, before Escape
        // ends the wait.
        for (const std::string& key :
             {std::string("x"), Left, std::string(" "), Escape, std::string("y")})
            game.keys.press(key);
    };
    EXPECT_TRUE(game.play());
    // Ten columns of twelve rows take 120 blocks, and with the rules off none of them is swept
    // away.
    EXPECT_EQ(game.block(), 120);
    EXPECT_EQ(endTextDifferences, std::vector<std::string>{});
    for (int column = 1; column <= TankColumns; ++column)
        EXPECT_TRUE(isColumnFull(game.tank(), column));
    EXPECT_EQ(game.keyboard.pollKey(), "y");  // ESC ended the wait and nothing after it was read
}

TEST(FallingLoopTest, WithSoundOffNoToneIsPlayed) {
    // A value of 0.0 leaves the sound on and -1.0 silences it. The same game is played both ways,
    // so the score must not depend on the setting.
    for (const float soundOff : {0.0f, -1.0f}) {
        GameHarness game({1, 2, 3});
        game.program().settings.soundOff = soundOff;
        game.atBlock[4] = [&] { game.quitNow(); };
        EXPECT_TRUE(game.play());
        EXPECT_EQ(game.program().gameState.score, 123);
        const std::string log = testing::readFile(game.machine.tonesPath);
        if (soundOff == 0.0f) {
            // Eleven steps for each of three blocks falling to row 12, and one sweep.
            EXPECT_EQ(game.fallTicks().size(), 33u);
            // The log has one line for each tone, 114 in all.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 33 + 81);
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

TEST(FallingLoopTest, EachStepLastsWholeClockTicks) {
    struct Case {
        float fallDelay;
        double ticks;
    };
    // A step ends at the first tick on which the delay has passed, so the length is rounded up:
    // 0.2 seconds is about 3.6 ticks and takes 4, and 0.3 is about 5.5 and takes 6.
    for (const Case& c : {Case{0.05f, 1}, Case{0.1f, 2}, Case{0.15f, 3}, Case{0.2f, 4},
                          Case{0.25f, 5}, Case{0.3f, 6}}) {
        GameHarness game({3});
        game.program().settings.fallDelay = c.fallDelay;
        double stepStart = 0;
        game.atBlock[1] = [&] {
            stepStart = static_cast<double>(game.timeline().now()) /
                        headless::VirtualTimeline::UnitsPerTick;
        };
        game.atBlock[2] = [&] { game.quitNow(); };
        EXPECT_TRUE(game.play());
        const std::vector<double> ticks = game.fallTicks();
        ASSERT_EQ(ticks.size(), 11u);
        // Starting from the moment the block appeared measures the first step like the ten after
        // it.
        double previous = stepStart;
        for (double tick : ticks) {
            EXPECT_EQ(tick - previous, c.ticks) << c.fallDelay;
            previous = tick;
        }
    }
}

TEST(FallingLoopTest, AStepAcrossMidnightTakesNoLongerThanAnyOther) {
    // Midnight comes about two seconds after the start, while the first block falls.
    GameHarness game({1, 2, 3}, 60.0, 86398.0);
    rulesOff(game.program());
    game.atBlock[4] = [&] { game.quitNow(); };
    EXPECT_TRUE(game.play());
    const std::vector<double> ticks = game.fallTicks();
    // Each of the three blocks takes eleven steps. The first block's steps last 44 ticks, about
    // 2.4 seconds, which is long enough to reach past midnight.
    ASSERT_EQ(ticks.size(), 33u);
    // The clock's day is a whole number of ticks, so the step across midnight is as long as the
    // others: four ticks at the default delay.
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], 4.0) << i;
}

}  // namespace
}  // namespace quorvel
