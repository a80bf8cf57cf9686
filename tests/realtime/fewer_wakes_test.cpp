// The window and the page wake the game as seldom as they can: while a falling block rests in its
// row, or a prompt such as the title waits for its key, they sleep instead of waking at every
// clock tick to find no key, and a tone's wait for the tone before it that has nothing to show is
// put off until the game next waits. Whole games are played on the real-time layer over a
// simulated backend twice, once so and once woken at every tick and every tone, with the same key
// presses: the player must see the same pictures at the same moments and hear the same tones, and
// the session must record the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/game_screen.h"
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
#include "realtime/recording_log.h"
#include "realtime/tone_sink.h"
#include "realtime/yield_point.h"
#include "recording/recording_text.h"
#include "screens/title_screen.h"
#include "services/key_codes.h"
#include "tests/realtime/no_printer.h"
#include "tests/realtime/simulated_host.h"
#include "tests/realtime/watched_replay.h"
#include "tests/support/test_machine.h"

namespace quorvel::realtime {
namespace {

using testing::Millisecond;
using testing::NoPrinter;
using testing::Second;
using testing::SimulatedHost;
using testing::WatchedReplay;

// The notice of a backend that never sleeps through a rest: it is told that a game is in play,
// and nothing of the rests.
class TickByTick final : public PlayNotice {
  public:
    explicit TickByTick(PlayState& play) : play_(play) {}
    void notePlaying(bool playing) override { play_.notePlaying(playing); }
    void noteResting(float, float) override {}

  private:
    PlayState& play_;
};

class HeardTones final : public ToneSink {
  public:
    void playTone(std::int16_t frequency, double seconds, long long startNanoseconds) override {
        tones.push_back(std::to_string(frequency) + " for " + std::to_string(seconds) + " s at " +
                        std::to_string(startNanoseconds));
    }
    std::vector<std::string> tones;
};

// Counts the sleeps taken in polls, and the reads that waited yet left the game's clock ahead of
// real time.
class CountedPolls final : public KeySource {
  public:
    CountedPolls(KeySource& keys, const SimulatedHost& host, const ProgramTimeline& timeline)
        : keys_(keys), host_(host), timeline_(timeline) {}
    std::optional<std::string> takeKey(KeyWait wait) override {
        const int before = host_.sleeps;
        std::optional<std::string> key = keys_.takeKey(wait);
        if (wait == KeyWait::Poll)
            sleeps += host_.sleeps - before;
        // A poll that found a key queued takes it at once, even ahead of real time; one that
        // waited has let real time catch up.
        if (!key || wait == KeyWait::Block)
            clockAhead += timeline_.logical() > timeline_.real();
        return key;
    }
    int sleeps = 0;
    int clockAhead = 0;

  private:
    KeySource& keys_;
    const SimulatedHost& host_;
    const ProgramTimeline& timeline_;
};

struct Session {
    // Each new picture shown, with the moment it was first shown.
    std::vector<std::string> pictures;
    std::vector<std::string> tones;
    std::string recording;
    // The sleeps in a game in play, and those of its polls: the game's end polls tick by tick
    // either way.
    int sleeps = 0;
    int pollSleeps = 0;
    // Played from the title: the sleeps while it waited for its key, and the game's clock in
    // whole ticks once it took it.
    int titleSleeps = 0;
    long long titleLeftAtTick = 0;
};

std::string pictureDigest(const PageScreen& screen) {
    std::uint64_t hash = 14695981039346656037ull;
    for (Colour colour : screen.shownPixels())
        hash = (hash ^ colour) * 1099511628211ull;
    return std::to_string(hash);
}

// Plays one game from its start (from the title first, if asked) to the main menu after it.
// A press of no key loses the player. Woken seldom, the game sleeps through rests and idle polls
// and puts off the waits that have nothing to show; otherwise it is woken at every tick and every
// tone.
Session play(const std::vector<SimulatedHost::Press>& presses, long long startTick,
             bool wokenSeldom, bool fromTitle = false) {
    KeyQueue queue;
    SimulatedHost host(queue, presses);
    ProgramTimeline timeline(startTick, [&] { return host.now; });
    PlayState play;
    TickByTick tickByTick(play);
    RecordingLog log(startTick);
    YieldPoint yield(timeline, host, queue);
    PacedKeySource keySource(timeline, queue, yield, play, &log);
    CountedPolls counted(keySource, host, timeline);
    QueuedKeyboard keyboard(counted);
    PacedClock clock(timeline, yield);
    HeardTones heard;
    PacedSpeaker speaker(timeline, yield, &heard);
    MtRandom random;
    random.seedRandom(4321.0f);
    PageMemory memory;
    PageScreen screen(memory);
    InProcessCommandRunner commandRunner(screen, memory);
    NoPrinter printer;
    PlayNotice* notice = wokenSeldom ? static_cast<PlayNotice*>(&play) : &tickByTick;
    Program program(
        Platform{screen, keyboard, clock, random, speaker, printer, commandRunner, notice});
    quorvel::testing::fillSyntheticAssets(program);

    Session session;
    std::string lastPicture;
    std::uint64_t lastVersion = ~0ull;
    if (wokenSeldom)
        host.pictureWaitingCheck = [&] { return screen.shownVersion() != lastVersion; };
    host.onPresent = [&] {
        if (screen.shownVersion() == lastVersion)
            return;
        lastVersion = screen.shownVersion();
        const std::string picture = pictureDigest(screen);
        if (picture != lastPicture)
            session.pictures.push_back(picture + " at " + std::to_string(host.now));
        lastPicture = picture;
    };
    int pollSleepsBefore = 0;
    int sleepsBefore = 0;
    play.callOnChange([&](bool playing) {
        if (playing) {
            pollSleepsBefore = counted.sleeps;
            sleepsBefore = host.sleeps;
        } else {
            session.pollSleeps += counted.sleeps - pollSleepsBefore;
            session.sleeps += host.sleeps - sleepsBefore;
        }
    });
    host.onOtherEvent = [&] { play.wantPause(); };
    if (fromTitle) {
        showTitleScreen(program);
        session.titleSleeps = host.sleeps;
        session.titleLeftAtTick = timeline.wholeTicks();
    }
    startGame(program);
    session.tones = heard.tones;
    session.recording = recording::recordingText(log.recording());
    EXPECT_EQ(counted.clockAhead, 0) << "reads that left the clock ahead of real time";
    return session;
}

// The sessions played woken seldom and woken at every tick and tone, after checking that the
// player could not tell them apart.
std::pair<Session, Session> expectSameSession(const std::vector<SimulatedHost::Press>& presses,
                                              long long startTick, bool fromTitle = false) {
    Session asleep = play(presses, startTick, true, fromTitle);
    Session awake = play(presses, startTick, false, fromTitle);
    EXPECT_EQ(asleep.titleLeftAtTick, awake.titleLeftAtTick);
    EXPECT_EQ(asleep.pictures, awake.pictures);
    EXPECT_EQ(asleep.tones, awake.tones);
    EXPECT_EQ(asleep.recording, awake.recording);
    EXPECT_GT(asleep.pictures.size(), 500u);
    EXPECT_LT(asleep.pollSleeps, awake.pollSleeps);
    return {asleep, awake};
}

const SimulatedHost::Press EscapeLeavesTheEnd{7 * Second + 1200 * Second,
                                              std::string(keys::EscapeKey)};

// Arrows and typed keys at every phase of a tick and of a step, till the game ends by itself;
// ESC then leaves its end.
std::vector<SimulatedHost::Press> steering(long long from, long long to, long long every) {
    std::vector<SimulatedHost::Press> presses;
    int n = 0;
    for (long long at = from; at < to; at += every, ++n) {
        const unsigned char scan = n % 3 == 0 ? keys::ScanRight : keys::ScanLeft;
        presses.push_back({at, n % 7 == 6 ? std::string("k") : keys::extended(scan)});
    }
    presses.push_back(EscapeLeavesTheEnd);
    return presses;
}

TEST(Resting, ABlockLeftToFallWakesTheGameOnceAStepInsteadOfAtEveryTick) {
    const auto [asleep, awake] = expectSameSession({EscapeLeavesTheEnd}, 300000);
    // A step of the default pace is four ticks; a poll after a sweep of tones first lets real time
    // catch up.
    EXPECT_LE(asleep.pollSleeps * 3, awake.pollSleeps)
        << asleep.pollSleeps << " sleeps against " << awake.pollSleeps;
    // Tones with nothing drawn between them are waited for many at a time: the 81 tones of a
    // sweep, 0.1 tick apiece, twenty at a time. The tones of a landing wait one by one, since
    // each comes with a new picture.
    EXPECT_LE((asleep.sleeps - asleep.pollSleeps) * 3, awake.sleeps - awake.pollSleeps)
        << asleep.sleeps - asleep.pollSleeps << " sleeps for tones against "
        << awake.sleeps - awake.pollSleeps;
}

TEST(Resting, SleepingThroughARestShowsAndSoundsAndRecordsWhatWakingAtEveryTickDoes) {
    expectSameSession(steering(8 * Second, 90 * Second, 137 * Millisecond + 311), 300000);
}

TEST(Resting, KeysOnTheTicksThemselvesAreTakenInTheTickTheyCameIn) {
    // The presses fall on tick boundaries of the timeline (which starts at 7 s), a nanosecond
    // before, on, and a nanosecond after.
    std::vector<SimulatedHost::Press> presses;
    for (int tick = 20; tick < 1200; tick += 13) {
        const long long at = 7 * Second + static_cast<long long>(tick * TickSeconds * 1e9);
        presses.push_back(
            {at + tick % 3 - 1, keys::extended(tick % 5 < 3 ? keys::ScanLeft : keys::ScanRight)});
    }
    presses.push_back(EscapeLeavesTheEnd);
    expectSameSession(presses, 300000);
}

TEST(Resting, AGameAcrossMidnightRestsAsLongAsEachStepShould) {
    // Started 20 ticks before the clock returns to 0.
    expectSameSession(steering(9 * Second, 40 * Second, 401 * Millisecond), TicksPerDay - 20);
}

TEST(Resting, APauseForALostPlayerComesAtTheSameTickAsItWouldTickByTick) {
    // The player is lost at every phase of a step, and each time comes back with a key that
    // resumes the game.
    std::vector<SimulatedHost::Press> presses;
    for (int loss = 0; loss < 8; ++loss) {
        const long long at = 9 * Second + loss * (2 * Second + 17 * Millisecond);
        presses.push_back({at, keys::extended(keys::ScanLeft)});
        presses.push_back({at + (5 + loss * 9) * Millisecond, ""});
        presses.push_back({at + 700 * Millisecond, "x"});
    }
    presses.push_back(EscapeLeavesTheEnd);
    const auto [asleep, awake] = expectSameSession(presses, 300000);
    EXPECT_NE(asleep.recording.find("key ESC\nwait"), std::string::npos);
}

// The title waits for its key with polls that nothing tells apart: woken seldom, it sleeps until
// the key comes, and takes it in the tick it came in, as polling tick by tick does. Keys that
// come on a tick's boundary, a nanosecond either side, and in mid-tick.
TEST(IdlePolls, TheTitleSleepsUntilItsKeyAndTakesItInTheTickItCameIn) {
    const long long tickNanoseconds = static_cast<long long>(TickSeconds * 1e9);
    for (long long offset : {-1LL, 0LL, 1LL, tickNanoseconds / 3}) {
        SCOPED_TRACE(offset);
        // The timeline starts at 7 s, on a tick's boundary.
        const long long titleKeyAt = 7 * Second + 545 * tickNanoseconds + offset;
        std::vector<SimulatedHost::Press> presses{{titleKeyAt, "x"}};
        for (SimulatedHost::Press press :
             steering(titleKeyAt + 2 * Second, titleKeyAt + 60 * Second, 211 * Millisecond + 7))
            presses.push_back(press);
        const auto [asleep, awake] = expectSameSession(presses, 300000, true);
        EXPECT_NEAR(awake.titleLeftAtTick, 300000 + 545, 1);
        EXPECT_LE(asleep.titleSleeps, 2);
        EXPECT_GT(awake.titleSleeps, 500);
    }
}

// A replay being watched sleeps through the rests as live play does: its polls in a rest would
// each spend a tick and find nothing, so one sleep serves them all.
TEST(Resting, AWatchedReplayOfABlockLeftToFallWakesOnceAStep) {
    WatchedReplay watched(testing::recordingOf("start-time 3600.5\nkey x 1\nwait 400\nkey ESC\n"),
                          {{100'000 * Second, "k"}});
    // The host tells, as the window does, whether it has a new picture to show, so the waits of
    // tones with nothing drawn between them are put off.
    std::uint64_t lastShown = ~0ull;
    watched.host.onPresent = [&] { lastShown = watched.screen.shownVersion(); };
    watched.host.pictureWaitingCheck = [&] { return watched.screen.shownVersion() != lastShown; };
    int sleepsBefore = 0;
    long long playFrom = 0;
    int sleeps = 0;
    long long ticks = 0;
    watched.play.callOnChange([&](bool playing) {
        if (playing) {
            sleepsBefore = watched.host.sleeps;
            playFrom = watched.timeline.logical();
        } else {
            sleeps += watched.host.sleeps - sleepsBefore;
            ticks += (watched.timeline.logical() - playFrom) / ProgramTimeline::UnitsPerTick;
        }
    });
    watched.runToHandOver();
    ASSERT_TRUE(watched.handedOver);
    ASSERT_GT(ticks, 1000);
    // A step of the default pace is four ticks; landings and sweeps wake it a few times more.
    EXPECT_LE(sleeps * 3, ticks) << sleeps << " sleeps in " << ticks << " ticks of play";
}

// A sleep that runs long (the process was held up) with a key come meanwhile: the key is taken
// within the rest, as a poll tick by tick would take it, and the clock stops short of the rest's
// end, so the game takes it before it lets the block fall.
TEST(Resting, AKeyFoundAfterALateWakeIsTakenBeforeTheRestEnds) {
    KeyQueue queue;
    SimulatedHost host(queue, {{7 * Second + 300 * Millisecond, "k"}});
    ProgramTimeline timeline(1000, [&] { return host.now; });
    PlayState play;
    YieldPoint yield(timeline, host, queue);
    PacedKeySource keys(timeline, queue, yield, play, nullptr);
    play.notePlaying(true);
    play.noteResting(secondsForTick(1000), static_cast<float>(4 * TickSeconds));
    host.beforeEvents = [&] {
        if (host.sleeps == 1) {
            host.now += Second;
            host.beforeEvents = nullptr;
        }
    };
    EXPECT_EQ(keys.takeKey(KeyWait::Poll), "k");
    EXPECT_EQ(timeline.wholeTicks(), 1003);
}

// A wait with nothing to show is put off only so far, and what the game shows after it, or the
// work it hands to a drawing command, waits for real time to catch up first.
TEST(PutOffWaits, RealTimeCatchesUpBeforeAnythingIsShownAndTheGameRunsAheadOnlySoFar) {
    KeyQueue queue;
    SimulatedHost host(queue);
    ProgramTimeline timeline(1000, [&] { return host.now; });
    YieldPoint yield(timeline, host, queue);
    bool pictureWaiting = false;
    host.pictureWaitingCheck = [&] { return pictureWaiting; };
    long long presentedAt = -1;
    host.onPresent = [&] { presentedAt = host.now; };
    const long long start = host.now;
    const long long oneTick = ProgramTimeline::UnitsPerTick;

    yield.waitUnseen(timeline.logical() + oneTick);
    EXPECT_EQ(host.sleeps, 0) << "nothing to show: put off";
    timeline.advanceTo(timeline.logical() + oneTick);
    yield.waitUnseen(timeline.logical() + YieldPoint::LongestRunAheadUnits);
    EXPECT_GT(host.sleeps, 0) << "no further ahead than LongestRunAheadUnits";
    EXPECT_GE(timeline.real(), timeline.logical() + YieldPoint::LongestRunAheadUnits);

    timeline.advanceTo(timeline.real() + oneTick);
    pictureWaiting = true;
    yield.showBeforeWork();
    EXPECT_GE(timeline.real(), timeline.logical()) << "shown only once real time caught up";
    EXPECT_EQ(presentedAt, host.now);
    EXPECT_GT(presentedAt, start);
}

}  // namespace
}  // namespace quorvel::realtime
