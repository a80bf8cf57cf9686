// The window and the page show a picture only where the game waits, so a falling block is never
// seen blanked between two of its rows: on the PC its blank and its redraw were microseconds
// apart. Whole games are played on the real-time layer over a simulated backend, and every
// picture it is given to show is looked at.
#include <gtest/gtest.h>

#include "game/game_screen.h"
#include "game/tank_geometry.h"
#include "machine/in_process_command_runner.h"
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "program/program.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"
#include "services/key_codes.h"
#include "tests/realtime/no_printer.h"
#include "tests/realtime/simulated_host.h"
#include "tests/support/test_machine.h"

namespace quorvel::realtime {
namespace {

using testing::Millisecond;
using testing::NoPrinter;
using testing::Second;
using testing::SimulatedHost;

// The blocks standing in the shown Tank: a cell holds one when its lowest right pixel is not
// the black of a blank cell (every digit picture is yellow there).
int shownBlocks(const PageScreen& screen) {
    int blocks = 0;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 12; ++row) {
            const CellPoint corner = cellRect(column, row).bottomRight;
            blocks +=
                quorvel::testing::pixelAt(screen, screen.shownPage(), corner.x, corner.y) != 0;
        }
    }
    return blocks;
}

// With every rule off nothing is ever removed, so the count of shown blocks can only grow; a
// picture taken between a block's blank and its redraw shows one block fewer than the one before.
TEST(ShownPictures, AFallingBlockIsNeverShownBlankedBetweenTwoOfItsRows) {
    for (bool steered : {false, true}) {
        SCOPED_TRACE(steered ? "steered" : "left to fall");
        std::vector<SimulatedHost::Press> presses;
        if (steered) {
            for (long long at = 8 * Second; at < 60 * Second; at += 730 * Millisecond)
                presses.push_back({at, keys::extended((at / Millisecond) % 3 ? keys::ScanLeft
                                                                             : keys::ScanRight)});
        }
        // The game is over long before this; ESC leaves its end.
        presses.push_back({7 * Second + 1200 * Second, std::string(keys::EscapeKey)});

        KeyQueue queue;
        SimulatedHost host(queue, presses);
        ProgramTimeline timeline(300000, [&] { return host.now; });
        PlayState play;
        YieldPoint yield(timeline, host, queue);
        PacedKeySource keySource(timeline, queue, yield, play, nullptr);
        QueuedKeyboard keyboard(keySource);
        PacedClock clock(timeline, yield);
        PacedSpeaker speaker(timeline, yield, nullptr);
        MtRandom random;
        random.seedRandom(12345.0f);
        PageMemory memory;
        PageScreen screen(memory);
        InProcessCommandRunner commandRunner(screen, memory);
        NoPrinter printer;
        Program program(
            Platform{screen, keyboard, clock, random, speaker, printer, commandRunner, &play});
        quorvel::testing::fillSyntheticAssets(program);
        for (int rule = 1; rule <= 4; ++rule)
            program.settings.ruleOffAt(rule) = -1;
        ASSERT_TRUE(program.settings.soundOn());

        int shownBefore = 0;
        int pictures = 0;
        int picturesInPlay = 0;
        host.onPresent = [&] {
            picturesInPlay += play.playing();
            const int shown = shownBlocks(screen);
            EXPECT_GE(shown, shownBefore) << "picture " << pictures;
            shownBefore = shown;
            ++pictures;
        };
        startGame(program);
        if (!steered) {
            EXPECT_EQ(shownBefore, 120) << "the game ends with a full Tank";
        }
        // The game's end waits for its ESC without a picture a tick.
        EXPECT_GT(picturesInPlay, 500);
        EXPECT_FALSE(play.playing());
    }
}

}  // namespace
}  // namespace quorvel::realtime
