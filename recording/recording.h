#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/clock.h"

namespace quorvel::recording {

// One step of a recorded session: the logical time that passed in the game's keyboard reads
// (millionths of a clock tick, as on every timeline of the program), then the key the game took,
// or no key where the time alone is recorded (the time after the last key, a wait of a script).
struct Step {
    long long waitUnits = 0;
    // A key string as the keyboard gives it: one character, or NUL and a scan code. Empty for a
    // step that is only a wait.
    std::string key;

    bool operator==(const Step&) const = default;
};

// A whole session: the clock tick of the time of day at its start, and its steps. Nothing else
// decides what the game does, so this is all a replay needs, and nothing in it names a file.
struct Recording {
    long long startTick = 0;
    std::vector<Step> steps;

    bool operator==(const Recording&) const = default;
};

// Why a recording was refused: one line, without the program's name.
struct RecordingError {
    std::string message;
};

// What a recording may hold at most. A real hour of play holds about 20,000 keys; these leave room
// for any real session and keep a stranger's recording from using up memory or time.
inline constexpr std::size_t MostSteps = 1'000'000;
inline constexpr long long UnitsPerTick = 1'000'000;
inline constexpr long long LongestUnits = TicksPerDay * UnitsPerTick;  // a whole day
// One step's wait: 86,000 s, within what one line of a headless script can hold, so that a
// recording's file holds each step in one wait line. It is the 86,000 s themselves, rounded to
// the nearest unit as a script's wait is, so that a wait of exactly that long is one a recording
// may hold. A clock tick is 65536 / 1193182 s.
inline constexpr long long LongestStepSeconds = 86'000;
inline constexpr long long LongestStepUnits =
    (LongestStepSeconds * 1'193'182 * UnitsPerTick + 65'536 / 2) / 65'536;
inline constexpr std::size_t LongestCode = 1024 * 1024;  // characters of a code

// The whole time the session lasted in the game's keyboard reads.
long long totalUnits(const Recording& recording);

// Throws RecordingError for a start outside the day, too many steps, a session longer than
// LongestUnits, a wait below zero or beyond LongestStepUnits, or a key the game cannot receive.
void checkRecording(const Recording& recording);

}  // namespace quorvel::recording
