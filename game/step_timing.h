#pragma once

#include "platform/clock.h"

namespace quorvel {

// The clock's readings run through one day of whole ticks and return to 0 at midnight, so the
// day they span is TicksPerDay ticks long (a little under 86,400 s).
constexpr float SecondsPerDay = static_cast<float>(TicksPerDay * TickSeconds);

// The time from one clock reading to a later one. A difference taken across midnight comes out
// negative; taken modulo one day it stays the short time that really passed, so a block falling
// at midnight goes on at its usual pace instead of waiting for the clock to come round again.
constexpr float secondsBetween(float start, float now) {
    const float elapsed = now - start;
    return elapsed < 0.0f ? elapsed + SecondsPerDay : elapsed;
}

}  // namespace quorvel
