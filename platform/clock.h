#pragma once

namespace quorvel {

// One BIOS timer tick: the clock advances in steps of 65536 / 1193182 second.
constexpr double TickSeconds = 65536.0 / 1193182.0;
// The BIOS tick counter returns to 0 after this many ticks, at midnight.
constexpr long TicksPerDay = 0x1800B0;

class Clock {
  public:
    virtual ~Clock() = default;

    // Local time of day in whole clock ticks, as seconds; returns to 0 at midnight.
    virtual float secondsSinceMidnight() = 0;
};

// The time of day shown by a tick counter, wrapped into one day.
float secondsForTick(long long tick);

}  // namespace quorvel
