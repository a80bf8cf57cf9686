// A recording watched in real time shows and sounds exactly what the headless program computes
// from it, whatever the player does meanwhile: the player's keys steer the replay and never reach
// the game, and at its end the player takes over a fresh program at its main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "services/key_codes.h"
#include "tests/realtime/watched_replay.h"

namespace quorvel::realtime {
namespace {

using testing::headlessRun;
using testing::HeadlessRun;
using testing::Millisecond;
using testing::recordingOf;
using testing::Second;
using testing::SimulatedHost;
using testing::Trace;
using testing::UnitsPerTick;
using testing::WatchedReplay;
using State = ReplayStatus::State;

const double TickNanoseconds = TickSeconds * 1e9;

// A whole game left to fall to its end, and back to the menu.
constexpr const char* LongGame = "start-time 3600.5\nkey x 1\nwait 400\nkey ESC\n";
// Rules and delay changed, a game steered and paused, printing and help afterwards.
constexpr const char* SteeredGame =
    "start-time 61234.25\nkey x 2 1 4 5 5\nkey ESC 1\nwait 3\nkey LEFT LEFT LEFT\nwait 4\n"
    "key RIGHT\nwait 2\nkey ESC\nkey SPACE\nwait 5\nkey RIGHT RIGHT LEFT RIGHT\nwait 7\n"
    "key LEFT\nwait 9\nkey RIGHT RIGHT RIGHT RIGHT RIGHT\nwait 30\nkey LEFT\nwait 200\n"
    "key ESC 4 P P ESC 3 7 x 0 x ESC 5\n";
// The contribution screen, its form printed, the replay over on it.
constexpr const char* Contribution = "key x 4\nwait 1.5\nkey P\nwait 0.5\n";
// Sound off, the fastest delay, past midnight; the recorded game leaves the program at its end.
constexpr const char* QuietGame =
    "start-time 86390\nkey x 2 6 5 5 5 ESC 1\nwait 8\nkey LEFT\nwait 6\nkey RIGHT RIGHT\n"
    "wait 300\nkey ESC 5\n";

long long countOf(const Trace& trace, std::string_view start) {
    return std::count_if(trace.begin(), trace.end(),
                         [&](const std::string& line) { return line.starts_with(start); });
}

// Tones of some length, which are the ones a sound device is given.
int audibleTones(const Trace& trace) {
    int count = 0;
    for (const std::string& line : trace)
        count += line.starts_with("tone ") && line.find(" 0 at ") == std::string::npos;
    return count;
}

// The long game, cut a little after its first elimination sweep begins, so the recording ends
// while the sweep sounds.
recording::Recording sweepCutByTheEnd() {
    recording::Recording recording = recordingOf(LongGame);
    const HeadlessRun whole = headlessRun(recording);
    long long sweep = -1;
    long long started = -1;
    for (const std::string& line : whole.trace) {
        const long long time = std::atoll(line.substr(line.rfind(' ') + 1).c_str());
        if (line.starts_with("key 49.") && started < 0)
            started = time;
        if (line.starts_with("tone 160 ") && sweep < 0)
            sweep = time;
    }
    EXPECT_GT(sweep, started) << "the long game has a sweep";
    recording.steps.resize(2);
    recording.steps.push_back({sweep - started + UnitsPerTick / 2, ""});
    return recording;
}

struct Case {
    const char* name;
    recording::Recording recording;
};

std::vector<Case> recordings() {
    return {{"long game", recordingOf(LongGame)},
            {"steered game", recordingOf(SteeredGame)},
            {"contribution", recordingOf(Contribution)},
            {"quiet game that leaves", recordingOf(QuietGame)},
            {"sweep cut by the end", sweepCutByTheEnd()}};
}

// Real nanoseconds the recording lasts, played as it was.
double lengthInNanoseconds(const recording::Recording& recording, const HeadlessRun& run) {
    return static_cast<double>(run.end - recording.startTick * UnitsPerTick) / UnitsPerTick *
           TickNanoseconds;
}

TEST(Replay, ShowsAndSoundsWhatTheHeadlessProgramDoesAtTheSameTimesAndWaitsNoLonger) {
    for (const Case& test : recordings()) {
        SCOPED_TRACE(test.name);
        const HeadlessRun headless = headlessRun(test.recording);
        WatchedReplay watched(test.recording, {{100'000 * Second, "k"}});
        watched.runToHandOver();

        EXPECT_EQ(watched.trace, headless.trace);
        EXPECT_GT(countOf(headless.trace, "picture "), 2);
        EXPECT_EQ(watched.heard.count, audibleTones(headless.trace));
        ASSERT_TRUE(watched.overAt);
        EXPECT_EQ(watched.overLogical, headless.end);
        // It stopped as soon as its time was up, not a tick later.
        EXPECT_LT(watched.overReal - watched.overLogical, UnitsPerTick);
        EXPECT_NEAR(static_cast<double>(*watched.overAt - watched.startedAt),
                    lengthInNanoseconds(test.recording, headless), TickNanoseconds);
        EXPECT_TRUE(watched.handedOver);
    }
}

std::vector<SimulatedHost::Press> pressed(std::vector<std::pair<double, std::string>> presses) {
    std::vector<SimulatedHost::Press> result;
    for (auto& [seconds, key] : presses)
        result.push_back({7 * Second + std::llround(seconds * 1e9), key});
    result.push_back({100'000 * Second, "k"});
    return result;
}

const std::string Left = keys::extended(keys::ScanLeft);
const std::string Right = keys::extended(keys::ScanRight);
const std::string Down = keys::extended(keys::ScanDown);

TEST(Replay, ThePlayersKeysSteerItsPaceAndNeverReachTheGame) {
    const recording::Recording recording = recordingOf(SteeredGame);
    const HeadlessRun headless = headlessRun(recording);
    const double length = lengthInNanoseconds(recording, headless);
    struct Steering {
        const char* name;
        std::vector<SimulatedHost::Press> presses;
        int pace;
        double realTime;  // what watching it takes
        bool audible;
    };
    const std::vector<Steering> cases{
        {"8x", pressed({{0, Right}, {0, Right}, {0, Right}, {1, "1"}, {2, Down}, {3, "x"}}), 8,
         length / 8, false},
        {"capped at 8x, then 4x", pressed({{0, "+"}, {0, "+"}, {0, "+"}, {0, "+"}, {0, "-"}}), 4,
         length / 4, false},
        {"2x, back to 1x", pressed({{0, Right}, {0, Left}, {0, Left}, {0, "-"}}), 1, length, true},
        {"paused for a minute", pressed({{10, " "}, {40, "5"}, {41, Right}, {42, Left}, {70, "p"}}),
         1, length + 60e9, true},
        // A press of no key is the window losing the keyboard.
        {"paused by a lost player", pressed({{10, ""}, {40, "P"}}), 1, length + 30e9, true},
    };
    for (const Steering& steering : cases) {
        SCOPED_TRACE(steering.name);
        WatchedReplay watched(recording, steering.presses);
        watched.host.onOtherEvent = [&watched] { watched.play.wantPause(); };
        watched.runToHandOver();

        EXPECT_EQ(watched.trace, headless.trace);
        ASSERT_TRUE(watched.overAt);
        EXPECT_NEAR(static_cast<double>(*watched.overAt - watched.startedAt), steering.realTime,
                    TickNanoseconds);
        EXPECT_EQ(watched.heard.count, steering.audible ? audibleTones(headless.trace) : 0);
        ASSERT_GE(watched.statuses.size(), 2u);
        EXPECT_EQ(watched.statuses[watched.statuses.size() - 3].pace, steering.pace);
        const bool paused =
            std::any_of(watched.statuses.begin(), watched.statuses.end(),
                        [](const ReplayStatus& s) { return s.state == State::Paused; });
        EXPECT_EQ(paused, steering.realTime > length + 1e9);
        // While paused it sleeps until an event, never waking for nothing.
        EXPECT_EQ(watched.host.endlessSleeps > 1, paused);
    }
}

// Watched faster than it was played, a replay shows at most a picture a refresh of the display
// (here one of 20 Hz), not every picture the game draws, and still ends on the headless program's
// last picture; paused, it shows the picture of the moment it stopped at.
TEST(Replay, WatchedFastItShowsAPictureAtMostEachRefreshAndEndsOnTheLastPicture) {
    const recording::Recording recording = recordingOf(QuietGame);
    const HeadlessRun headless = headlessRun(recording);
    const std::string lastPicture = testing::pictureLine(
        std::span<const Colour, PageBytes>(headless.lastPicture.data(), PageBytes));
    constexpr long long PausedAt = 20 * Second;
    constexpr long long PausedFor = 5 * Second;
    WatchedReplay watched(recording, {{SimulatedHost::StartNow, Right},
                                      {SimulatedHost::StartNow, Right},
                                      {SimulatedHost::StartNow, Right},
                                      {PausedAt, " "},
                                      {PausedAt + PausedFor, " "},
                                      {100'000 * Second, "k"}});
    watched.yield.setRefreshNanoseconds(Second / 20);
    std::uint64_t shownVersion = ~0ull;
    std::string shown;
    int pictures = 0;
    int sleepsWhilePaused = 0;
    std::optional<std::string> shownWhilePaused;
    watched.host.onPresent = [&] {
        if (watched.screen.shownVersion() != shownVersion) {
            shownVersion = watched.screen.shownVersion();
            shown = testing::pictureLine(watched.screen.shownPixels());
            ++pictures;
        }
        if (watched.timeline.paused())
            shownWhilePaused = shown;
    };
    std::string drawnAtPause;
    watched.replay.callOnStatus([&](const ReplayStatus& status) {
        watched.statuses.push_back(status);
        if (status.state == State::Paused) {
            drawnAtPause = testing::pictureLine(watched.screen.shownPixels());
            sleepsWhilePaused = -watched.host.sleeps;
        }
        if (status.state == State::Playing && sleepsWhilePaused < 0)
            sleepsWhilePaused += watched.host.sleeps;
        if (status.state == State::Over)
            watched.overAt = watched.host.now;
    });
    watched.runToHandOver();

    EXPECT_EQ(watched.trace, headless.trace);
    ASSERT_TRUE(watched.overAt);
    const double fastSeconds =
        static_cast<double>(*watched.overAt - watched.startedAt - PausedFor) / Second;
    ASSERT_GT(fastSeconds, 20.0) << "a game long enough to count";
    // A picture a refresh, and one when it paused and one at its end.
    EXPECT_LE(pictures, 20 * fastSeconds + 2) << pictures << " pictures in " << fastSeconds << " s";
    EXPECT_LE(watched.host.sleeps - sleepsWhilePaused, 2 * 20 * fastSeconds)
        << watched.host.sleeps << " sleeps";
    EXPECT_EQ(shown, lastPicture);
    ASSERT_TRUE(shownWhilePaused);
    EXPECT_EQ(*shownWhilePaused, drawnAtPause);
}

// The picture of the main menu, from the headless program.
std::string mainMenuPicture() {
    const HeadlessRun menu = headlessRun(recordingOf("key x\n"));
    return testing::pictureLine(
        std::span<const Colour, PageBytes>(menu.lastPicture.data(), PageBytes));
}

TEST(Replay, EscStopsItOnItsPictureAndTheNextKeyHandsAFreshProgramToThePlayer) {
    WatchedReplay watched(recordingOf(SteeredGame), {{37 * Second, std::string(keys::EscapeKey)},
                                                     {40 * Second, "k"},
                                                     {41 * Second, "1"},
                                                     {50 * Second, Left},
                                                     {1100 * Second, std::string(keys::EscapeKey)},
                                                     {1101 * Second, "5"}});
    int presentsAtStop = 0;
    std::size_t traceAtHandOver = 0;
    bool playedLive = false;
    watched.replay.callOnStatus([&](const ReplayStatus& status) {
        if (status.state == State::Over)
            presentsAtStop = watched.host.presents;
        if (status.state == State::Live) {
            EXPECT_GT(watched.host.presents, presentsAtStop) << "the last picture is shown";
            EXPECT_EQ(watched.host.now, 40 * Second) << "it waits for the player's key";
            traceAtHandOver = watched.trace.size();
        }
    });
    watched.play.callOnChange([&](bool playing) { playedLive |= playing && traceAtHandOver > 0; });

    EXPECT_EQ(watched.runProgram(), 0);

    ASSERT_GT(traceAtHandOver, 0u);
    ASSERT_LT(traceAtHandOver + 1, watched.trace.size());
    EXPECT_TRUE(watched.trace[traceAtHandOver].starts_with(mainMenuPicture() + " at "))
        << watched.trace[traceAtHandOver];
    EXPECT_TRUE(watched.trace[traceAtHandOver + 1].starts_with("key 49. at "))
        << "the key that handed over went nowhere, the next started a game";
    EXPECT_TRUE(playedLive);
    EXPECT_TRUE(watched.timeline.atPlayingPace());
    // The live game took the player's LEFT: the trace goes on past it.
    EXPECT_GT(countOf(Trace(watched.trace.begin() + static_cast<long>(traceAtHandOver),
                            watched.trace.end()),
                      "key 0.75."),
              0);
}

// Stopped at 8x by an ESC pressed together with another key, the replay hands over a live game
// that runs at the pace of play, from the moment the player took over, and that never sees the
// key pressed with the ESC.
TEST(Replay, AReplayStoppedFastHandsOverALiveGameAtThePlayingPaceFromTheHandOverMoment) {
    const long long escAt = 12 * Second;
    const long long handOverAt = 15 * Second + 123 * Millisecond;
    const long long liveKeyAt = 19 * Second + 456 * Millisecond;
    WatchedReplay watched(recordingOf(LongGame), {{SimulatedHost::StartNow, Right},
                                                  {SimulatedHost::StartNow, Right},
                                                  {SimulatedHost::StartNow, Right},
                                                  {escAt, std::string(keys::EscapeKey)},
                                                  {escAt, "1"},
                                                  {handOverAt, "k"},
                                                  {liveKeyAt, "x"}});
    watched.host.endWhenPressesRunOut = true;
    std::size_t traceAtHandOver = 0;
    std::size_t readingsAtHandOver = 0;
    watched.replay.callOnStatus([&](const ReplayStatus& status) {
        watched.statuses.push_back(status);
        if (status.state == State::Over) {
            watched.overAt = watched.host.now;
            watched.overReal = watched.timeline.real();
        }
        if (status.state == State::Live) {
            traceAtHandOver = watched.trace.size();
            readingsAtHandOver = watched.readClock.readings.size();
        }
    });

    EXPECT_EQ(watched.runProgram(), 0);

    ASSERT_TRUE(watched.overAt);
    EXPECT_EQ(*watched.overAt, escAt);
    ASSERT_GE(watched.statuses.size(), 3u);
    EXPECT_EQ(watched.statuses[watched.statuses.size() - 3].pace, ReplayKeySource::FastestPace);
    EXPECT_EQ(watched.timeline.pace(), 1);
    // Real time at pace 1 from the stop on: where it stands when the player takes over and when
    // the live game takes its first key.
    auto realAt = [&](long long nanoseconds) {
        return watched.overReal + std::llround(static_cast<double>(nanoseconds - escAt) /
                                               TickNanoseconds * UnitsPerTick);
    };
    ASSERT_GT(traceAtHandOver, 0u);
    ASSERT_LT(readingsAtHandOver, watched.readClock.readings.size());
    // The fresh program seeds its random numbers from the clock first thing.
    EXPECT_EQ(watched.readClock.readings[readingsAtHandOver],
              secondsForTick(realAt(handOverAt) / UnitsPerTick));
    const Trace live(watched.trace.begin() + static_cast<long>(traceAtHandOver),
                     watched.trace.end());
    ASSERT_EQ(live.size(), 2u) << "the main menu, and the one key the live game took";
    EXPECT_TRUE(live[0].starts_with(mainMenuPicture() + " at ")) << live[0];
    ASSERT_TRUE(live[1].starts_with("key 120. at ")) << live[1];
    const long long takenAt = std::atoll(live[1].substr(live[1].rfind(' ') + 1).c_str());
    EXPECT_NEAR(static_cast<double>(takenAt), static_cast<double>(realAt(liveKeyAt)), UnitsPerTick);
}

}  // namespace
}  // namespace quorvel::realtime
