#include "backends/web/page_recording.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "backends/web/page_bridge.h"
#include "realtime/recording_log.h"
#include "recording/recording_code.h"
#include "recording/recording_text.h"
#include "services/program_end.h"

namespace quorvel::web {

namespace {

const realtime::RecordingLog* sessionLog = nullptr;
std::optional<recording::Recording> watchedRecording;

}  // namespace

void keepSessionLog(const realtime::RecordingLog* log) {
    sessionLog = log;
}

void keepWatchedRecording(std::optional<recording::Recording> recording) {
    watchedRecording = std::move(recording);
}

std::optional<recording::Recording> linkedRecording() {
    std::optional<std::string> code = page::replayCode();
    if (!code)
        return std::nullopt;
    try {
        return recording::parseRecordingCode(*code);
    } catch (const recording::RecordingError& error) {
        page::refuseReplay(error.message);
        throw ProgramEnd{2};
    }
}

}  // namespace quorvel::web

// Called from the page's own event handlers, so it runs while the program is suspended in one of
// its waits, never inside a change to the log.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvel_offer_recording() {
    using quorvel::web::sessionLog;
    using quorvel::web::watchedRecording;
    namespace page = quorvel::web::page;
    if (watchedRecording) {
        page::offerRecording(quorvel::recording::recordingCode(*watchedRecording),
                             quorvel::recording::recordingText(*watchedRecording));
        return;
    }
    if (sessionLog == nullptr) {
        page::refuseRecording("the game has not started yet");
        return;
    }
    if (sessionLog->overflowed()) {
        page::refuseRecording("the session is longer than a recording can hold");
        return;
    }
    try {
        const quorvel::recording::Recording recording = sessionLog->recording();
        page::offerRecording(quorvel::recording::recordingCode(recording),
                             quorvel::recording::recordingText(recording));
    } catch (const quorvel::recording::RecordingError& error) {
        page::refuseRecording(error.message);
    }
}
