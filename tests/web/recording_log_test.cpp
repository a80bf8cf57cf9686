// The page keeps its session as a Recording in memory. Played back headless from the recording's
// text, a paced session must give the very same clock readings and keys, however the time passed
// in its reads: in polls, in blocking reads, and in an idle spell longer than a script's wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/script_key_source.h"
#include "backends/headless/virtual_timeline.h"
#include "machine/queued_keyboard.h"
#include "page/page_screen.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/recording_log.h"
#include "realtime/yield_point.h"
#include "recording/recording_text.h"
#include "script/script.h"
#include "tests/realtime/simulated_host.h"

namespace quorvel::realtime {
namespace {

using testing::Millisecond;
using testing::Second;
using testing::SimulatedHost;

// Longer than one wait line of a script holds, within the day a recording may last.
constexpr long long Idle = 86200 * Second;

// A menu read by blocking reads, then a round of polls a fifth of a second long with a key
// taken now and then, and a last menu read: what the game saw, with the clock at each reading.
std::vector<std::string> playRounds(Keyboard& keyboard, Clock& clock, int rounds) {
    std::vector<std::string> seen;
    auto reading = [&] {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(clock.secondsSinceMidnight()));
        return std::string(text);
    };
    seen.push_back("menu " + keyboard.waitKey() + " at " + reading());
    for (int round = 0; round < rounds; ++round) {
        const float start = clock.secondsSinceMidnight();
        while (clock.secondsSinceMidnight() - start < 0.2f) {
            const std::string key = keyboard.pollKey();
            if (!key.empty())
                seen.push_back("key " + key + " at " + reading());
        }
    }
    seen.push_back("menu " + keyboard.waitKey() + " at " + reading());
    return seen;
}

struct Case {
    const char* name;
    std::vector<SimulatedHost::Press> presses;
    int rounds;
};

TEST(RecordingLog, APacedSessionReplaysHeadlessFromItsTextWithTheSameReadings) {
    const Case cases[] = {
        {"keys while polling",
         {{9 * Second, "1"},
          {9 * Second + 130 * Millisecond, "a"},
          {10 * Second, "b"},
          {12 * Second + 5 * Millisecond, "c"},
          {20 * Second, "q"}},
         20},
        {"a menu left for longer than a script's wait, then a last round of polls",
         {{Idle, "1"}, {Idle + 50 * Millisecond, "a"}, {Idle + 2 * Second, "q"}},
         5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const long long startTick = 1000;
        RecordingLog log(startTick);
        std::vector<std::string> paced;
        {
            KeyQueue queue;
            SimulatedHost host(queue, test.presses);
            ProgramTimeline timeline(startTick, [&host] { return host.now; });
            PlayState play;
            YieldPoint yield(timeline, host, queue);
            PacedKeySource keys(timeline, queue, yield, play, &log);
            QueuedKeyboard keyboard(keys);
            PacedClock clock(timeline, yield);
            paced = playRounds(keyboard, clock, test.rounds);
        }
        const recording::Recording recorded = log.recording();
        EXPECT_NO_THROW(recording::checkRecording(recorded));
        EXPECT_EQ(log.lastKey(), "q");
        EXPECT_EQ(log.recording(), recorded) << "taking the recording changed the log";

        scripts::Script script =
            scripts::parseScript(recording::recordingText(recorded), "recording");
        headless::VirtualTimeline timeline(script.startSeconds.value());
        PageMemory memory;
        PageScreen screen(memory);
        headless::ScriptKeySource source(std::move(script), timeline, screen);
        QueuedKeyboard keyboard(source);
        headless::VirtualClock clock(timeline);
        EXPECT_EQ(playRounds(keyboard, clock, test.rounds), paced)
            << recording::recordingText(recorded);
    }
}

TEST(RecordingLog, TheTimeSinceTheLastKeyIsTheLastStep) {
    RecordingLog log(5);
    log.timePassed(300);
    log.keyTaken("x");
    log.timePassed(0);
    log.timePassed(2'000'000);
    log.timePassed(500'000);
    const recording::Recording expected{5, {{300, "x"}, {2'500'000, ""}}};
    EXPECT_EQ(log.recording(), expected);
    log.keyTaken("y");
    EXPECT_EQ(log.recording(), (recording::Recording{5, {{300, "x"}, {2'500'000, "y"}}}));
}

TEST(RecordingLog, ASessionBeyondWhatARecordingHoldsOverflowsAndKeepsNoMore) {
    RecordingLog longer(0);
    const long long hourUnits = static_cast<long long>(3600.0 / TickSeconds) * 1'000'000;
    for (int hour = 0; hour < 23; ++hour)
        longer.timePassed(hourUnits);
    longer.keyTaken("x");
    EXPECT_FALSE(longer.overflowed());
    longer.timePassed(recording::LongestUnits);
    EXPECT_TRUE(longer.overflowed());
    longer.keyTaken("y");
    EXPECT_EQ(longer.lastKey(), "x");

    RecordingLog busier(0);
    for (std::size_t i = 0; i < recording::MostSteps; ++i)
        busier.keyTaken("k");
    EXPECT_TRUE(busier.overflowed());
    EXPECT_LT(busier.recording().steps.size(), recording::MostSteps);
}

}  // namespace
}  // namespace quorvel::realtime
