#include "recording/recording_text.h"

#include <variant>

#include "recording/recording_keys.h"
#include "services/excerpt.h"
#include "services/start_time.h"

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

// The writer's first line, whole: the name and the version the reader looks for, then a word for
// whoever opens the file.
constexpr std::string_view FirstLine =
    "# Quorvel recording 1 (replay it with: quorvel --replay FILE)\n";
static_assert(FirstLine.starts_with(HeaderName) &&
              FirstLine.substr(HeaderName.size()).starts_with(TextVersion) &&
              FirstLine[HeaderName.size() + TextVersion.size()] == ' ');

std::string recordingText(const Recording& recording) {
    std::string text(FirstLine);
    text += "start-time " + startSeconds(recording.startTick) + "\n";
    for (const Step& step : recording.steps) {
        if (step.waitUnits > 0)
            text += "wait " + waitSeconds(step.waitUnits) + "\n";
        if (!step.key.empty())
            text += "key " + keyName(step.key).value_or("?") + "\n";
    }
    return text;
}

// A recording file is a headless script; older versions recorded one with a shot at the end,
// which is dropped: a recording writes nothing.
Recording recordingFromScript(const scripts::Script& script, const std::string& path) {
    if (script.firstLine.starts_with(HeaderName)) {
        const std::string_view rest = std::string_view(script.firstLine).substr(HeaderName.size());
        const std::string_view version = rest.substr(0, rest.find(' '));
        if (version != TextVersion) {
            throw RecordingError{path + ": a recording of version " + excerpt(version) +
                                 ", which this program cannot play"};
        }
    }
    Recording result;
    result.startTick = startTickOf(script.startSeconds.value_or(DefaultStartSeconds));
    long long waiting = 0;
    // A file of long key lines could hold far more keys than a recording may: refused as soon as
    // it shows, before they take up memory.
    auto add = [&](Step step) {
        if (result.steps.size() == MostSteps) {
            throw RecordingError{path + ": the recording holds more than 1,000,000 steps"};
        }
        result.steps.push_back(std::move(step));
    };
    auto addWait = [&](long long units) {
        if (waiting > 0)
            add({waiting, ""});
        waiting = units;
    };
    for (const scripts::ScriptCommand& command : script.commands) {
        if (const auto* keys = std::get_if<scripts::QueueKeys>(&command)) {
            for (std::string_view rest = keys->keys; !rest.empty();) {
                const std::string_view key = scripts::firstKey(rest);
                rest.remove_prefix(key.size());
                add({waiting, std::string(key)});
                waiting = 0;
            }
        } else if (const auto* wait = std::get_if<scripts::Wait>(&command)) {
            // As the headless keyboard counts a wait: each line on its own, since a poll's
            // last tick may end past it.
            addWait(std::llround(wait->seconds / TickSeconds * UnitsPerTick));
        } else if (std::holds_alternative<scripts::Break>(command)) {
            throw RecordingError{path + ": a recording cannot hold break"};
        }
        // A shot is dropped.
    }
    addWait(0);
    try {
        checkRecording(result);
    } catch (const RecordingError& error) {
        throw RecordingError{path + ": " + error.message};
    }
    return result;
}

}  // namespace quorvel::recording
