// A replay's pace: real time runs faster or stands still, and no change of pace moves either time.
#include "realtime/program_timeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "services/clock.h"

namespace quorvel::realtime {
namespace {

constexpr long long Tick = ProgramTimeline::UnitsPerTick;
const double TickNanoseconds = TickSeconds * 1e9;

struct Timeline {
    long long now = 5'000'000'000;
    ProgramTimeline timeline{1000, [this] { return now; }};

    void run(double ticksOfClock) { now += std::llround(ticksOfClock * TickNanoseconds); }
};

TEST(ProgramTimeline, AtEachPaceATickOfRealTimeTakesThatFractionOfTheClocksTime) {
    for (int pace : {1, 2, 4, 8}) {
        SCOPED_TRACE(pace);
        Timeline t;
        t.run(3.5);
        t.timeline.setPace(pace);
        const long long from = t.timeline.real();
        EXPECT_NEAR(static_cast<double>(t.timeline.nanosecondsUntil(from + 10 * Tick)),
                    10 * TickNanoseconds / pace, TickNanoseconds / Tick + 1);
        t.run(10.0 / pace);
        EXPECT_NEAR(static_cast<double>(t.timeline.real() - from), 10.0 * Tick, 2.0);
        EXPECT_LE(t.timeline.nanosecondsUntil(from + 10 * Tick), 1);
    }
}

// Changing the pace or pausing at any moment leaves real time where it was, and what was waited
// for is reached when the time left at the new pace has passed.
TEST(ProgramTimeline, AChangeOfPaceOrAPauseNeverMovesRealTime) {
    Timeline t;
    t.run(2.25);
    const long long before = t.timeline.real();
    for (int pace : {8, 2, 1, 4}) {
        t.timeline.setPace(pace);
        EXPECT_NEAR(static_cast<double>(t.timeline.real()), static_cast<double>(before), 1.0);
    }
    t.timeline.setPaused(true);
    t.run(1000);
    EXPECT_NEAR(static_cast<double>(t.timeline.real()), static_cast<double>(before), 1.0);
    EXPECT_TRUE(t.timeline.heldShortOf(before + 1));
    EXPECT_FALSE(t.timeline.atPlayingPace());
    t.timeline.setPaused(false);
    EXPECT_FALSE(t.timeline.heldShortOf(before + 1));
    t.run(0.5 / 4);  // half a tick at pace 4
    EXPECT_NEAR(static_cast<double>(t.timeline.real() - before), 0.5 * Tick, 2.0);
}

TEST(ProgramTimeline, ToneInstantsFollowThePaceAndLivePlayIsUnchanged) {
    Timeline live;
    const long long origin = live.now;
    EXPECT_EQ(live.timeline.steadyNanosecondsAt(1000 * Tick + Tick),
              origin + std::llround(TickNanoseconds));
    EXPECT_TRUE(live.timeline.atPlayingPace());

    Timeline fast;
    fast.timeline.setPace(2);
    EXPECT_EQ(fast.timeline.steadyNanosecondsAt(1000 * Tick + Tick),
              origin + std::llround(TickNanoseconds / 2));
}

// A stall is forgiven at any pace, and while paused: real time is pulled back to the logical time,
// and runs on from there once the replay resumes.
TEST(ProgramTimeline, AStallIsForgivenAtAnyPaceAndWhilePaused) {
    for (bool paused : {false, true}) {
        for (int pace : {1, 8}) {
            SCOPED_TRACE(testing::Message() << "pace " << pace << (paused ? ", paused" : ""));
            Timeline t;
            t.timeline.setPace(pace);
            t.run(100.0 / pace);
            t.timeline.setPaused(paused);
            t.run(50.0 / pace);
            t.timeline.forgiveStall();
            EXPECT_NEAR(static_cast<double>(t.timeline.real()), 1000.0 * Tick, 2.0);
            t.timeline.setPaused(false);
            t.run(3.0 / pace);
            EXPECT_NEAR(static_cast<double>(t.timeline.real()), 1003.0 * Tick, 2.0);
        }
    }
}

}  // namespace
}  // namespace quorvel::realtime
