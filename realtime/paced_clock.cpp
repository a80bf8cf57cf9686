/*
 * Turns the timeline's whole logical ticks into seconds since midnight, once the yield point is
 * passed.
 */
#include "realtime/paced_clock.h"

#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"

namespace quorvel::realtime {

float PacedClock::secondsSinceMidnight() {
    yield_.pass();
    return secondsForTick(timeline_.wholeTicks());
}

}  // namespace quorvel::realtime
