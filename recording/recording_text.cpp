#include "recording/recording_text.h"

#include "recording/recording_keys.h"

namespace quorvel::recording {

namespace {

// A clock tick is 65536 / 1193182 seconds.
constexpr long long TickNumerator = 65536;
constexpr long long TickDenominator = 1193182;

// A count of a millionth, billionth, ... of a second as decimal text with that many places.
std::string placesText(long long count, int places) {
    std::string digits = std::to_string(count);
    if (digits.size() <= static_cast<std::size_t>(places))
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    return digits;
}

// The time of a wait in whole nanoseconds, rounded to the nearest: reading it back gives the
// same millionth of a tick, which is a good 50 nanoseconds. Worked in integers, in two parts so
// that a day's wait does not overflow.
std::string waitSeconds(long long units) {
    const long long scale = TickNumerator * 1000;  // nanoseconds per tick, times 1,193,182
    const long long whole = units / TickDenominator;
    const long long rest = units % TickDenominator;
    return placesText(whole * scale + (rest * scale + TickDenominator / 2) / TickDenominator, 9);
}

// The middle of the tick, in microseconds, so that reading it back rounds down to the same tick.
std::string startSeconds(long long tick) {
    const long long doubled = 2 * tick + 1;
    const long long scale = TickNumerator * 1'000'000;
    return placesText((doubled * scale + TickDenominator) / (2 * TickDenominator), 6);
}

}  // namespace

std::string recordingText(const Recording& recording) {
    std::string text = std::string(TextHeader) + " (replay it with: quorvel --replay FILE)\n";
    text += "start-time " + startSeconds(recording.startTick) + "\n";
    for (const Step& step : recording.steps) {
        if (step.waitUnits > 0)
            text += "wait " + waitSeconds(step.waitUnits) + "\n";
        if (!step.key.empty())
            text += "key " + keyName(step.key).value_or("?") + "\n";
    }
    return text;
}

}  // namespace quorvel::recording
