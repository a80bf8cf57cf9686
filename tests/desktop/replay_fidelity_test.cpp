// The desktop backend paces the game on real time, and a recorded session must replay headless
// with the very same clock readings. These tests run one small falling game on both: on the
// desktop's pacing over a simulated monotonic clock with key presses at set moments, and then on
// the headless backend from the script the desktop recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/desktop/desktop_machine.h"
#include "platform/desktop/paced_key_source.h"
#include "platform/desktop/paced_speaker.h"
#include "platform/desktop/program_timeline.h"
#include "platform/desktop/session_recorder.h"
#include "platform/headless/script_key_source.h"
#include "platform/headless/virtual_speaker.h"
#include "platform/headless/virtual_timeline.h"
#include "platform/key_codes.h"
#include "platform/page_screen.h"
#include "platform/queued_keyboard.h"
#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

constexpr long long Millisecond = 1'000'000;
constexpr long long Second = 1000 * Millisecond;

// A monotonic clock that only moves when told, and key presses that come at set moments on it.
class SimulatedEvents final : public EventWaiter {
  public:
    struct Press {
        long long at;
        std::string key;
    };
    SimulatedEvents(KeyQueue& queue, std::vector<Press> presses)
        : queue_(queue), presses_(std::move(presses)) {}

    long long now = 7 * Second;
    int waits = 0;

    void handlePendingEvents() override {
        while (next_ < presses_.size() && presses_[next_].at <= now)
            queue_.push(presses_[next_++].key, false);
    }
    void waitForEvents(std::optional<long long> timeout) override {
        ++waits;
        const bool pressComes =
            next_ < presses_.size() && (!timeout || presses_[next_].at <= now + *timeout);
        if (pressComes) {
            now = std::max(now, presses_[next_].at);
        } else if (timeout) {
            now += *timeout;
        } else {
            throw std::runtime_error("a blocking read with no key left to come");
        }
        handlePendingEvents();
    }

  private:
    KeyQueue& queue_;
    std::vector<Press> presses_;
    std::size_t next_ = 0;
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
    testing::TemporaryFolder folder;
    const std::string recordPath = folder.file("session.txt");
    const long long startTick = 700000;

    std::vector<std::string> desktopLog;
    {
        KeyQueue queue;
        SimulatedEvents events(queue,
                               {{7 * Second + 500 * Millisecond, "x"},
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
                                {60 * Second, "z"}});
        ProgramTimeline timeline(startTick, [&] { return events.now; });
        SessionRecorder recorder(recordPath, startTick);
        PacedKeySource source(timeline, queue, events, &recorder);
        QueuedKeyboard keyboard(source);
        PacedClock clock(timeline, events);
        PacedSpeaker speaker(timeline, source, nullptr);
        bool stalled = false;
        // Drawing takes a little real time, and once the process is stopped for five seconds.
        auto work = [&] {
            events.now += 370'000;
            if (!stalled && events.now > 14 * Second) {
                events.now += 5 * Second;
                stalled = true;
            }
        };
        desktopLog = playMiniGame(keyboard, clock, speaker, work);
        recorder.finishAtOwnEnd();
    }

    std::vector<std::string> replayLog;
    {
        headless::Script script = headless::loadScript(recordPath);
        headless::VirtualTimeline timeline(script.startSeconds.value());
        PageMemory memory;
        PageScreen screen(memory);
        headless::ScriptKeySource source(std::move(script), timeline, screen);
        QueuedKeyboard keyboard(source);
        headless::VirtualClock clock(timeline);
        headless::VirtualSpeaker speaker(timeline, "");
        replayLog = playMiniGame(keyboard, clock, speaker, [] {});
    }
    EXPECT_EQ(replayLog, desktopLog) << testing::readFile(recordPath);
    EXPECT_TRUE(std::filesystem::exists(recordPath + ".png"));
    // The sweep held the game: the keys typed meanwhile came later, in order.
    EXPECT_GT(desktopLog.size(), 70u);
}

// One empty poll at the start of a tick: how long it slept and how far the clock moved.
TEST(PacedKeySource, AnEmptyPollSleepsOnceUntilTheNextTickAndStepsTheClockByIt) {
    KeyQueue queue;
    SimulatedEvents events(queue, {{7 * Second + 200 * Millisecond, "k"}});
    ProgramTimeline timeline(100, [&] { return events.now; });
    PacedKeySource source(timeline, queue, events, nullptr);

    EXPECT_EQ(source.takeKey(KeyWait::Poll), std::nullopt);
    EXPECT_EQ(events.waits, 1);
    EXPECT_EQ(timeline.wholeTicks(), 101);
    EXPECT_NEAR(static_cast<double>(events.now - 7 * Second), TickSeconds * 1e9, 1.0);

    // The key comes in the fourth tick: the poll returns it at once, without a tick passing.
    events.waits = 0;
    std::optional<std::string> key;
    while (!(key = source.takeKey(KeyWait::Poll))) {
    }
    EXPECT_EQ(*key, "k");
    EXPECT_EQ(events.now, 7 * Second + 200 * Millisecond);
    EXPECT_EQ(timeline.wholeTicks(), 103);
    EXPECT_EQ(events.waits, 3);
}

TEST(PacedKeySource, ABlockingReadCatchesTheClockUp) {
    KeyQueue queue;
    SimulatedEvents events(queue, {{7 * Second + 2 * Second, "k"}});
    ProgramTimeline timeline(100, [&] { return events.now; });
    PacedKeySource source(timeline, queue, events, nullptr);
    EXPECT_EQ(source.takeKey(KeyWait::Block), "k");
    EXPECT_EQ(timeline.wholeTicks(), 100 + static_cast<long long>(2.0 / TickSeconds));
}

TEST(PacedSpeaker, ATonesWaitsForTheOneBeforeOnly) {
    KeyQueue queue;
    SimulatedEvents events(queue, {});
    ProgramTimeline timeline(100, [&] { return events.now; });
    PacedKeySource source(timeline, queue, events, nullptr);
    PacedSpeaker speaker(timeline, source, nullptr);
    const long long start = events.now;
    speaker.playTone(440, 0.5f);
    EXPECT_EQ(events.now, start);  // a single tone costs no time
    for (int i = 0; i < 10; ++i)
        speaker.playTone(440, 0.1f);
    // Held for the first tone and nine of the ten short ones: 1.4 ticks.
    EXPECT_NEAR(static_cast<double>(events.now - start), 1.4 * TickSeconds * 1e9, 1e3);
    EXPECT_EQ(timeline.logical(), 101'400'000);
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

}  // namespace
}  // namespace quorvel::desktop
