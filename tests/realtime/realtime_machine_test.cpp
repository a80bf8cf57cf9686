// The real-time machine as a backend builds it: its keyboard is a replay's until the player takes
// over and the live one after, each read tells the backend once either way, and only the player's
// own keys reach the session's log.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "realtime/realtime_machine.h"
#include "realtime/recording_log.h"
#include "services/program_end.h"
#include "tests/realtime/simulated_host.h"

namespace quorvel::realtime {
namespace {

using testing::Second;
using testing::SimulatedHost;

constexpr long long StartTick = 1000;

// The host is made over the state, so the state's clock reads the host's only once it is there;
// until then it stands at the instant the host starts at.
struct Backend {
    explicit Backend(std::optional<recording::Recording> watched,
                     std::vector<SimulatedHost::Press> presses)
        : host(state.keyQueue, std::move(presses)), core(state, host, nullptr, &log, watched) {
        hostReady = true;
        core.callOnKeyboardRead([this] { ++reads; });
    }

    // The game's own reads, through the keyboard the machine gives it; an empty poll is "".
    std::string poll() { return core.keyboard.pollKey(); }
    std::string wait() { return core.keyboard.waitKey(); }

    bool hostReady = false;
    RealtimeState state{StartTick,
                        [this] { return hostReady ? host.now : SimulatedHost::StartNow; }};
    SimulatedHost host;
    RecordingLog log{StartTick};
    RealtimeMachine core;
    int reads = 0;
};

TEST(RealtimeMachine, AReplayLeadsUntilThePlayerTakesOverAndOnlyTheLiveKeysAreLogged) {
    recording::Recording watched;
    watched.startTick = StartTick;
    watched.steps = {{0, "a"}};
    // The player's answer to the replay's end, then a key of the live game.
    Backend backend(watched, {{8 * Second, "x"}, {9 * Second, "b"}});

    EXPECT_EQ(backend.poll(), "a");
    EXPECT_THROW(backend.poll(), HandOverToPlayer);
    EXPECT_EQ(backend.core.replay->status().state, ReplayStatus::State::Live);
    EXPECT_EQ(backend.wait(), "b");

    EXPECT_EQ(backend.reads, 3);
    const recording::Recording logged = backend.log.recording();
    ASSERT_FALSE(logged.steps.empty());
    EXPECT_EQ(logged.steps.front().key, "b");
    EXPECT_GT(logged.steps.front().waitUnits, 0);
}

TEST(RealtimeMachine, WithoutAReplayTheGameReadsTheLiveKeyboardAndLogsEveryKey) {
    Backend backend(std::nullopt, {{8 * Second, "c"}});

    EXPECT_FALSE(backend.core.replay);
    EXPECT_EQ(backend.poll(), "");
    EXPECT_EQ(backend.wait(), "c");

    EXPECT_EQ(backend.reads, 2);
    EXPECT_EQ(backend.log.lastKey(), "c");
}

}  // namespace
}  // namespace quorvel::realtime
