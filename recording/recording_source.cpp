#include "recording/recording_source.h"

#include "recording/recording_code.h"
#include "recording/recording_error_text.h"
#include "recording/recording_text.h"
#include "recording/replay_link.h"
#include "script/script.h"

namespace quorvel {

namespace {

recording::Recording fromCode(std::string_view code, std::string_view source) {
    try {
        return recording::parseRecordingCode(code);
    } catch (const recording::RecordingError& error) {
        throw recording::RecordingError{recording::excerpt(source) + ": " + error.message};
    }
}

}  // namespace

recording::Recording loadRecordingSource(const std::string& source) {
    if (const std::optional<std::string_view> code = recording::codeInLink(source))
        return fromCode(*code, source);
    if (recording::looksLikeCode(source))
        return fromCode(source, source);
    scripts::Script script;
    try {
        script = scripts::loadScript(source);
    } catch (const scripts::ScriptError& error) {
        throw recording::RecordingError{error.message};
    }
    return recording::recordingFromScript(script, source);
}

}  // namespace quorvel
