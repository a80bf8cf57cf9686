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

// The clock's readings run through one day of whole ticks and return to 0 at midnight, so the
// day they span is TicksPerDay ticks long (a little under 86,400 s).
constexpr float SecondsPerDay = static_cast<float>(TicksPerDay * TickSeconds);

// The time from one clock reading to a later one. A difference taken across midnight comes out
// negative; taken modulo one day it stays the short time that really passed, so a block falling
// at midnight goes on at its usual pace instead of waiting for the clock to come round again.
// The game times a falling block's step with it, and a backend that sleeps through the step
// reckons its end with the same arithmetic.
constexpr float secondsBetween(float start, float now) {
    const float elapsed = now - start;
    return elapsed < 0.0f ? elapsed + SecondsPerDay : elapsed;
}

}  // namespace quorvel
