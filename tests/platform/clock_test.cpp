/*
 * Moves a virtual timeline by hand to check that clock readings change only at whole ticks and
 * return to zero after a day.
 */
#include <gtest/gtest.h>

#include "backends/headless/virtual_timeline.h"

namespace quorvel::headless {
namespace {

TEST(ClockTest, ReadingsAdvanceInWholeTicks) {
    VirtualTimeline timeline(43200.0);
    VirtualClock clock(timeline);
    const float start = clock.secondsSinceMidnight();
    EXPECT_NEAR(start, 43200.0f, TickSeconds);
    // The reading holds for all but the last unit only if the timeline starts exactly on a tick.
    timeline.advanceBy(VirtualTimeline::UnitsPerTick - 1);
    EXPECT_EQ(clock.secondsSinceMidnight(), start);  // still within the tick
    timeline.advanceBy(1);
    // Floats near 43200 lie about 0.004 apart, hence the tolerance.
    EXPECT_NEAR(clock.secondsSinceMidnight() - start, TickSeconds, 0.005);
    timeline.advanceTicks(3);
    EXPECT_NEAR(clock.secondsSinceMidnight() - start, 4 * TickSeconds, 0.005);
}

TEST(ClockTest, MidnightReturnsToZero) {
    VirtualTimeline timeline(86399.6);
    VirtualClock clock(timeline);
    const float before = clock.secondsSinceMidnight();
    EXPECT_GT(before, 86399.0f);
    // Five ticks, about 0.27 s, carry 86399.6 past the day's last reading, 86399.8.
    timeline.advanceTicks(5);
    const float after = clock.secondsSinceMidnight();
    EXPECT_LT(after, before);
    EXPECT_LT(after, 0.3f);
}

TEST(ClockTest, TickCounterWrapsAfterOneDay) {
    EXPECT_EQ(secondsForTick(0), 0.0f);
    // A full day's count already reads as the next midnight.
    EXPECT_EQ(secondsForTick(TicksPerDay), 0.0f);
    // The BIOS day is 1573040 ticks, so the last reading of a day is 86399.8.
    EXPECT_NEAR(secondsForTick(TicksPerDay - 1), 86399.8f, 0.01f);
    EXPECT_NEAR(secondsForTick(18), 18 * TickSeconds, 1e-5);
}

}  // namespace
}  // namespace quorvel::headless
