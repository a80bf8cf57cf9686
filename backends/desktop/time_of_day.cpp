/*
 * Turns the system's local wall clock into the number of the tick it falls in, counted from
 * midnight.
 */
#include "backends/desktop/time_of_day.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "services/clock.h"

namespace quorvel::desktop {

long long tickOfDayNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = (local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec +
                           static_cast<double>(now.tv_nsec) / 1e9;
    const long long tick = static_cast<long long>(std::floor(seconds / TickSeconds));
    // A leap second at 23:59:60 would otherwise land past the day's last tick.
    return std::clamp<long long>(tick, 0, TicksPerDay - 1);
}

}  // namespace quorvel::desktop
