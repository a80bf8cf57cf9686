/*
 * Adds up a recording's waits and holds a recording to its limits, throwing at the first one
 * broken.
 */
#include "recording/recording.h"

#include "recording/recording_keys.h"

namespace quorvel::recording {

// Once checkRecording has passed, the sum is at most LongestUnits and cannot overflow.
long long totalUnits(const Recording& recording) {
    long long total = 0;
    for (const Step& step : recording.steps)
        total += step.waitUnits;
    return total;
}

void checkRecording(const Recording& recording) {
    if (recording.startTick < 0 || recording.startTick >= TicksPerDay)
        throw RecordingError{"the recording starts outside the day"};
    if (recording.steps.size() > MostSteps)
        throw RecordingError{"the recording holds more than 1,000,000 steps"};
    long long total = 0;
    for (const Step& step : recording.steps) {
        if (step.waitUnits < 0 || step.waitUnits > LongestStepUnits)
            throw RecordingError{"the recording holds a wait the game cannot make"};
        // Each wait is bounded before it is added and the total after, so the sum cannot overflow.
        total += step.waitUnits;
        if (total > LongestUnits)
            throw RecordingError{"the recording lasts longer than a day"};
        // keyNumber finds nothing for an empty key, so steps that only wait are let through first.
        if (!step.key.empty() && !keyNumber(step.key))
            throw RecordingError{"the recording holds a key the game cannot receive"};
    }
}

}  // namespace quorvel::recording
