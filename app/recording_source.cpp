#include "app/recording_source.h"

#include <cmath>
#include <variant>

#include "backends/headless/script.h"
#include "recording/recording_code.h"
#include "recording/recording_text.h"
#include "recording/replay_link.h"

namespace quorvel {

namespace {

// What a message shows of a code or link: enough to know it again, never a screenful.
std::string excerpt(std::string_view text) {
    constexpr std::size_t Shown = 40;
    return text.size() <= Shown ? std::string(text) : std::string(text.substr(0, Shown)) + "...";
}

recording::Recording fromCode(std::string_view code, std::string_view source) {
    try {
        return recording::parseRecordingCode(code);
    } catch (const recording::RecordingError& error) {
        throw recording::RecordingError{excerpt(source) + ": " + error.message};
    }
}

// A recording file is a headless script; older versions recorded one with a shot at the end,
// which is dropped: a recording writes nothing.
recording::Recording fromScript(const headless::Script& script, const std::string& path) {
    constexpr std::string_view Header = "# Quorvel recording ";
    if (script.firstLine.starts_with(Header)) {
        const std::string_view rest = std::string_view(script.firstLine).substr(Header.size());
        const std::string_view version = rest.substr(0, rest.find(' '));
        if (version != "1") {
            throw recording::RecordingError{path + ": a recording of version " + excerpt(version) +
                                            ", which this program cannot play"};
        }
    }
    recording::Recording result;
    result.startTick =
        static_cast<long long>(std::floor(script.startSeconds.value_or(43200.0) / TickSeconds));
    long long waiting = 0;
    // A file of long key lines could hold far more keys than a recording may: refused as soon as
    // it shows, before they take up memory.
    auto add = [&](recording::Step step) {
        if (result.steps.size() == recording::MostSteps) {
            throw recording::RecordingError{path +
                                            ": the recording holds more than 1,000,000 steps"};
        }
        result.steps.push_back(std::move(step));
    };
    auto addWait = [&](long long units) {
        if (waiting > 0)
            add({waiting, ""});
        waiting = units;
    };
    for (const headless::ScriptCommand& command : script.commands) {
        if (const auto* keys = std::get_if<headless::QueueKeys>(&command)) {
            for (std::string_view rest = keys->keys; !rest.empty();) {
                const std::string_view key = headless::firstKey(rest);
                rest.remove_prefix(key.size());
                add({waiting, std::string(key)});
                waiting = 0;
            }
        } else if (const auto* wait = std::get_if<headless::Wait>(&command)) {
            // As the headless keyboard counts a wait: each line on its own, since a poll's
            // last tick may end past it.
            addWait(std::llround(wait->seconds / TickSeconds * recording::UnitsPerTick));
        } else if (std::holds_alternative<headless::Break>(command)) {
            throw recording::RecordingError{path + ": a recording cannot hold break"};
        }
        // A shot is dropped.
    }
    addWait(0);
    try {
        recording::checkRecording(result);
    } catch (const recording::RecordingError& error) {
        throw recording::RecordingError{path + ": " + error.message};
    }
    return result;
}

}  // namespace

recording::Recording loadRecordingSource(const std::string& source) {
    if (const std::optional<std::string_view> code = recording::codeInLink(source))
        return fromCode(*code, source);
    if (recording::looksLikeCode(source))
        return fromCode(source, source);
    headless::Script script;
    try {
        script = headless::loadScript(source);
    } catch (const headless::ScriptError& error) {
        throw recording::RecordingError{error.message};
    }
    return fromScript(script, source);
}

}  // namespace quorvel
