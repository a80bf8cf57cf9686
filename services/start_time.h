#pragma once

#include <cmath>
#include <string_view>

#include "services/clock.h"

namespace quorvel {

// A run starts at a time of day, which decides the digits the game draws. The command line, a
// script, a recording and the page's address may name it; this is the one place that says what
// they may name and what a run takes when nothing names it.

// Noon: where nothing names a start, a headless run, an export and a recording without a
// start-time line all start there.
inline constexpr double DefaultStartSeconds = 43200.0;

// Whether seconds name a time of day to start at.
constexpr bool isStartTimeOfDay(double seconds) {
    return seconds >= 0 && seconds < 86400.0;
}

// What a refusal says a start time needs, after the name of what gave it.
inline constexpr std::string_view StartTimeNeeds = "seconds from 0 to below 86400";

// The clock tick that holds the start: time starts at the beginning of that tick.
inline long long startTickOf(double seconds) {
    return static_cast<long long>(std::floor(seconds / TickSeconds));
}

}  // namespace quorvel
