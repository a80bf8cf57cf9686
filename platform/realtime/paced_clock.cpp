/*
 * Passes the yield point before reading the timeline, and converts whole ticks, so readings
 * advance in steps.
 */
#include "platform/realtime/paced_clock.h"

#include "platform/realtime/program_timeline.h"
#include "platform/realtime/yield_point.h"

namespace quorvel::realtime {

float PacedClock::secondsSinceMidnight() {
    yield_.pass();
    return secondsForTick(timeline_.wholeTicks());
}

}  // namespace quorvel::realtime
