#pragma once

namespace quorvel {

// The clock's readings run through one day and return to 0 at midnight.
constexpr float SecondsPerDay = 86400.0f;

// The time from one clock reading to a later one. A difference taken across midnight comes out
// negative; taken modulo one day it stays the short time that really passed, so a block falling
// at midnight goes on at its usual pace instead of waiting for the clock to come round again.
constexpr float secondsBetween(float start, float now) {
    const float elapsed = now - start;
    return elapsed < 0.0f ? elapsed + SecondsPerDay : elapsed;
}

}  // namespace quorvel
