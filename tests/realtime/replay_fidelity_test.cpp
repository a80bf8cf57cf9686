// The window and the page pace the game on real time, and a recorded session must replay
// headless with the very same clock readings. These tests run one small falling game on both: on
// the real-time pacing over a simulated monotonic clock with key presses at set moments, and then
// on the headless backend from the script the pacing recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "backends/headless/script_key_source.h"
#include "backends/headless/virtual_speaker.h"
#include "backends/headless/virtual_timeline.h"
#include "machine/queued_keyboard.h"
#include "page/page_screen.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/session_recorder.h"
#include "realtime/yield_point.h"
#include "services/key_codes.h"
#include "tests/realtime/simulated_host.h"
#include "tests/support/test_machine.h"

namespace quorvel::realtime {
namespace {

using testing::Millisecond;
using testing::Second;
using testing::SimulatedHost;

// The real-time layer over a simulated backend.
struct Paced {
    explicit Paced(std::vector<SimulatedHost::Press> presses, long long startTick = 100,
                   SessionRecorder* recorder = nullptr)
        : host(queue, std::move(presses)),
          timeline(startTick, [this] { return host.now; }),
          keys(timeline, queue, yield, play, recorder) {}

    KeyQueue queue;
    SimulatedHost host;
    ProgramTimeline timeline;
    PlayState play;
    YieldPoint yield{timeline, host, queue};
    PacedKeySource keys;
    QueuedKeyboard keyboard{keys};
    PacedClock clock{timeline, yield};
    PacedSpeaker speaker{timeline, yield, nullptr};
};

std::string printable(const std::string& key) {
    std::string text;
    for (char c : key) {
        if (c > ' ' && c <= '~')
            text += c;
        else
            text += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
    }
    return text;
}

// A falling game in miniature: a title key, steps of 0.2 second with keys polled in between,
// a sweep of 81 tones on "s", a pause on "p", and a final key read.
std::vector<std::string> playMiniGame(Keyboard& keyboard, Clock& clock, Speaker& speaker,
                                      const std::function<void()>& work) {
    std::vector<std::string> log;
    auto reading = [&](float seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(seconds));
        return std::string(text);
    };
    log.push_back("title " + printable(keyboard.waitKey()));
    for (int step = 0; step < 60; ++step) {
        const float start = clock.secondsSinceMidnight();
        log.push_back("step at " + reading(start));
        for (;;) {
            const float now = clock.secondsSinceMidnight();
            if (now - start >= 0.2f)
                break;
            const std::string key = keyboard.pollKey();
            work();
            if (key.empty())
                continue;
            log.push_back("key " + printable(key) + " at " + reading(now));
            if (key == "s") {
                for (int frequency = 150; frequency <= 950; frequency += 10)
                    speaker.playTone(static_cast<std::int16_t>(frequency), 0.1f);
            } else if (key == "p") {
                log.push_back("resumed by " + printable(keyboard.waitKey()));
            }
        }
        speaker.playTone(150, 0.5f);
    }
    log.push_back("last " + printable(keyboard.waitKey()));
    return log;
}

TEST(ReplayFidelity, ARecordedSessionReplaysHeadlessWithTheSameClockReadings) {
    quorvel::testing::TemporaryFolder folder;
    const std::string recordPath = folder.file("session.txt");
    const long long startTick = 700000;

    std::vector<std::string> pacedLog;
    {
        SessionRecorder recorder(recordPath, startTick);
        Paced paced({{7 * Second + 500 * Millisecond, "x"},
                     {8 * Second + 13 * Millisecond, "a"},
                     {8 * Second + 500 * Millisecond, "s"},
                     {8 * Second + 520 * Millisecond, "b"},  // typed during the sweep
                     {8 * Second + 530 * Millisecond, "c"},
                     {9 * Second + 500 * Millisecond, "p"},
                     {11 * Second + 3 * Millisecond, "q"},
                     {11 * Second + 200 * Millisecond, keys::extended(keys::ScanLeft)},
                     {11 * Second + 201 * Millisecond, "s"},
                     {12 * Second + 310 * Millisecond, "s"},
                     {13 * Second + 771 * Millisecond, "s"},
                     {16 * Second + 777 * Millisecond, "m"},
                     {20 * Second + 45 * Millisecond, "s"},
                     {21 * Second + 990 * Millisecond, "s"},
                     {23 * Second + 129 * Millisecond, "s"},
                     {60 * Second, "z"}},
                    startTick, &recorder);
        SimulatedHost& events = paced.host;
        bool stalled = false;
        // Drawing takes a little real time, and once the process is stopped for five seconds.
        auto work = [&] {
            events.now += 370'000;
            if (!stalled && events.now > 14 * Second) {
                events.now += 5 * Second;
                stalled = true;
            }
        };
        pacedLog = playMiniGame(paced.keyboard, paced.clock, paced.speaker, work);
    }

    std::vector<std::string> replayLog;
    {
        scripts::Script script = scripts::loadScript(recordPath);
        headless::VirtualTimeline timeline(script.startSeconds.value());
        PageMemory memory;
        PageScreen screen(memory);
        headless::ScriptKeySource source(std::move(script), timeline, screen);
        QueuedKeyboard keyboard(source);
        headless::VirtualClock clock(timeline);
        headless::VirtualSpeaker speaker(timeline, "");
        replayLog = playMiniGame(keyboard, clock, speaker, [] {});
    }
    EXPECT_EQ(replayLog, pacedLog) << quorvel::testing::readFile(recordPath);
    // The sweep held the game: the keys typed meanwhile came later, in order.
    EXPECT_GT(pacedLog.size(), 70u);
}

// One empty poll at the start of a tick: how long it slept and how far the clock moved.
TEST(PacedKeySource, AnEmptyPollSleepsOnceUntilTheNextTickAndStepsTheClockByIt) {
    Paced paced({{7 * Second + 200 * Millisecond, "k"}});

    EXPECT_EQ(paced.keys.takeKey(KeyWait::Poll), std::nullopt);
    EXPECT_EQ(paced.host.sleeps, 1);
    EXPECT_EQ(paced.timeline.wholeTicks(), 101);
    EXPECT_NEAR(static_cast<double>(paced.host.now - 7 * Second), TickSeconds * 1e9, 1.0);

    // The key comes in the fourth tick: the poll returns it at once, without a tick passing.
    paced.host.sleeps = 0;
    std::optional<std::string> key;
    while (!(key = paced.keys.takeKey(KeyWait::Poll))) {
    }
    EXPECT_EQ(*key, "k");
    EXPECT_EQ(paced.host.now, 7 * Second + 200 * Millisecond);
    EXPECT_EQ(paced.timeline.wholeTicks(), 103);
    EXPECT_EQ(paced.host.sleeps, 3);
}

TEST(PacedKeySource, ABlockingReadCatchesTheClockUp) {
    Paced paced({{7 * Second + 2 * Second, "k"}});
    EXPECT_EQ(paced.keys.takeKey(KeyWait::Block), "k");
    EXPECT_EQ(paced.timeline.wholeTicks(), 100 + static_cast<long long>(2.0 / TickSeconds));
}

TEST(PacedSpeaker, ATonesWaitsForTheOneBeforeOnly) {
    Paced paced({});
    const long long start = paced.host.now;
    paced.speaker.playTone(440, 0.5f);
    EXPECT_EQ(paced.host.now, start);  // a single tone costs no time
    EXPECT_EQ(paced.host.presents, 0) << "nothing was waited for, so nothing is shown";
    for (int i = 0; i < 10; ++i)
        paced.speaker.playTone(440, 0.1f);
    // Held for the first tone and nine of the ten short ones: 1.4 ticks.
    EXPECT_NEAR(static_cast<double>(paced.host.now - start), 1.4 * TickSeconds * 1e9, 1e3);
    EXPECT_EQ(paced.timeline.logical(), 101'400'000);
    EXPECT_GT(paced.host.presents, 0) << "the game waited, so what it drew is shown";
}

TEST(KeyQueue, RepeatsStopJoiningAFullBufferButPressesAlwaysJoin) {
    KeyQueue queue;
    for (int i = 0; i < 40; ++i)
        queue.push("r", true);
    queue.push("p", false);
    int count = 0;
    std::string last;
    while (std::optional<std::string> key = queue.pop()) {
        ++count;
        last = *key;
    }
    EXPECT_EQ(count, static_cast<int>(KeyQueue::RepeatLimit) + 1);
    EXPECT_EQ(last, "p");
}

// Keys taken while others join keep their order, and the limit counts only the keys still
// waiting, not those already taken.
TEST(KeyQueue, KeysComeOutInOrderWhileOthersJoin) {
    KeyQueue queue;
    int joined = 0;
    int taken = 0;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 3; ++i)
            queue.push(std::to_string(joined++), false);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(queue.pop(), std::to_string(taken++));
    }
    while (std::optional<std::string> key = queue.pop())
        EXPECT_EQ(*key, std::to_string(taken++));
    EXPECT_EQ(taken, joined);
    EXPECT_TRUE(queue.empty());

    for (int i = 0; i < static_cast<int>(KeyQueue::RepeatLimit) - 1; ++i)
        queue.push("a", false);
    for (int i = 0; i < 6; ++i)
        queue.pop();
    for (int i = 0; i < 20; ++i)
        queue.push("r", true);
    int waiting = 0;
    while (queue.pop())
        ++waiting;
    EXPECT_EQ(waiting, static_cast<int>(KeyQueue::RepeatLimit));
}

}  // namespace
}  // namespace quorvel::realtime
