// The window or page losing the player pauses a game in play as if ESC were pressed, and nothing
// else: the falling loop says when a game is in play.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "realtime/key_queue.h"
#include "realtime/paced_key_source.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"
#include "tests/realtime/simulated_host.h"

namespace quorvel::realtime {
namespace {

using testing::SimulatedHost;

// Members are built in this order: the host takes the queue, and the yield point and key source
// take the members above them, so reordering would hand over objects not yet constructed.
struct Machine {
    KeyQueue queue;
    SimulatedHost host{queue};
    ProgramTimeline timeline{1000, [this] { return host.now; }};
    PlayState play;
    YieldPoint yield{timeline, host, queue};
    PacedKeySource keys{timeline, queue, yield, play, nullptr};

    // The wish is made from inside the host's event handling, during a key read, and the hook then
    // clears itself so that it is made only once.
    void loseThePlayer() {
        host.beforeEvents = [this] {
            play.wantPause();
            host.beforeEvents = nullptr;
        };
    }
    bool pollGivesEsc() {
        // An empty poll gives nullopt, which compares unequal just as another key would.
        return keys.takeKey(KeyWait::Poll) == std::optional<std::string>("\x1b");
    }
};

TEST(Pause, ALostPlayerPausesAGameInPlayAtItsNextPollOnce) {
    Machine machine;
    machine.play.notePlaying(true);
    machine.loseThePlayer();
    EXPECT_TRUE(machine.pollGivesEsc());
    // The first ESC used up the wish.
    EXPECT_FALSE(machine.pollGivesEsc());
}

TEST(Pause, OutsidePlayTheWishWaitsForPlayUnlessThePlayerIsBackFirst) {
    Machine machine;
    machine.loseThePlayer();
    EXPECT_FALSE(machine.pollGivesEsc()) << "a prompt that polls";
    machine.play.notePlaying(true);
    EXPECT_TRUE(machine.pollGivesEsc()) << "the game then set up";

    Machine back;
    back.loseThePlayer();
    // This poll lets the hook run, so there is a wish for forgetPause to drop before play starts.
    EXPECT_FALSE(back.pollGivesEsc());
    back.play.forgetPause();
    back.play.notePlaying(true);
    EXPECT_FALSE(back.pollGivesEsc());
}

TEST(Pause, AMenuOrPromptWaitingForAKeyIsNeverGivenAnEsc) {
    Machine machine;
    machine.play.notePlaying(true);
    machine.loseThePlayer();
    // Play is on, so only the blocking read differs from the first test.
    machine.queue.push("5", false);
    EXPECT_EQ(machine.keys.takeKey(KeyWait::Block), std::optional<std::string>("5"));
}

TEST(Pause, ThePlayStateTellsOnlyChanges) {
    PlayState play;
    std::string told;
    play.callOnChange([&](bool playing) { told += playing ? "+" : "-"; });
    // The repeated true and the repeated false add nothing, so five calls leave three marks; the
    // first true counts because a new state is not playing.
    for (bool playing : {true, true, false, false, true})
        play.notePlaying(playing);
    EXPECT_EQ(told, "+-+");
}

}  // namespace
}  // namespace quorvel::realtime
