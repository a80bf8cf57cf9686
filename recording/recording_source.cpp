#include "recording/recording_source.h"

#include <optional>
#include <string_view>
#include <utility>

#include "recording/recording_code.h"
#include "recording/recording_text.h"
#include "recording/replay_link.h"
#include "script/script.h"
#include "services/excerpt.h"

namespace quorvel {

namespace {

recording::Recording fromCode(std::string_view code, std::string_view source) {
    try {
        return recording::parseRecordingCode(code);
    } catch (const recording::RecordingError& error) {
        throw recording::RecordingError{excerpt(source) + ": " + error.message};
    }
}

// People paste codes and links with blanks and line ends around them, which belong to neither.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) + 1 - first);
}

// The recording of a link or a code, named in a refusal by what shows it; nothing for any other
// text.
std::optional<recording::Recording> fromLinkOrCode(std::string_view text, std::string_view shown) {
    if (const std::optional<std::string_view> code = recording::codeInLink(text))
        return fromCode(*code, shown);
    if (recording::looksLikeCode(text))
        return fromCode(text, shown);
    return std::nullopt;
}

}  // namespace

recording::Recording loadRecordingSource(const std::string& source) {
    if (std::optional<recording::Recording> linked = fromLinkOrCode(trimmed(source), source))
        return std::move(*linked);
    std::string text;
    try {
        text = scripts::readScriptFile(source);
    } catch (const scripts::ScriptError& error) {
        // Neither a link, nor a code, nor a file: what was given may be anyone's text.
        const std::string named = source + ": ";
        const std::string_view reason = std::string_view(error.message).starts_with(named)
                                            ? std::string_view(error.message).substr(named.size())
                                            : std::string_view(error.message);
        throw recording::RecordingError{excerpt(source) + ": " + std::string(reason)};
    }
    // A file of one line holding a link or a code, as a mail or chat program saves a link, is
    // that link: read as a script it would be a comment or an unknown command.
    if (const std::string_view held = trimmed(text); held.find('\n') == std::string_view::npos) {
        if (std::optional<recording::Recording> linked = fromLinkOrCode(held, source))
            return std::move(*linked);
    }
    scripts::Script script;
    try {
        script = scripts::parseScript(text, source);
    } catch (const scripts::ScriptError& error) {
        throw recording::RecordingError{error.message};
    }
    return recording::recordingFromScript(script, source);
}

}  // namespace quorvel
