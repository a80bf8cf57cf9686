/*
 * Turns a tick count into seconds within one day.
 */
#include "services/clock.h"

namespace quorvel {

float secondsForTick(long long tick) {
    long long withinDay = tick % TicksPerDay;
    // The remainder keeps the tick's sign, so -1 becomes 1573039.
    if (withinDay < 0)
        withinDay += TicksPerDay;
    return static_cast<float>(static_cast<double>(withinDay) * TickSeconds);
}

}  // namespace quorvel
