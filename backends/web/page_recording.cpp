#include "backends/web/page_recording.h"

#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>

#include "backends/web/page_bridge.h"
#include "realtime/recording_log.h"
#include "recording/recording_code.h"
#include "recording/recording_text.h"
#include "recording/replay_link.h"
#include "services/program_end.h"

namespace quorvel::web {

namespace {

const realtime::RecordingLog* sessionLog = nullptr;
std::optional<recording::Recording> watchedRecording;

// Hands the page the recording as its share and save controls take it: the fragment of a link to
// it, and its text.
void offerToPage(const recording::Recording& recording) {
    page::offerRecording(recording::replayFragment(recording::recordingCode(recording)),
                         recording::recordingText(recording));
}

}  // namespace

void keepSessionLog(const realtime::RecordingLog* log) {
    sessionLog = log;
}

void keepWatchedRecording(std::optional<recording::Recording> recording) {
    watchedRecording = std::move(recording);
}

std::optional<recording::Recording> linkedRecording() {
    const std::string fragment = page::addressFragment();
    const std::optional<std::string_view> code = recording::codeInLink(fragment);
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
    using quorvel::web::offerToPage;
    using quorvel::web::sessionLog;
    using quorvel::web::watchedRecording;
    namespace page = quorvel::web::page;
    if (watchedRecording) {
        offerToPage(*watchedRecording);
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
        offerToPage(sessionLog->recording());
    } catch (const quorvel::recording::RecordingError& error) {
        page::refuseRecording(error.message);
    }
}

// Called by the page before main starts, so that the page need not read the link's grammar.
extern "C" EMSCRIPTEN_KEEPALIVE int quorvel_replay_linked() {
    namespace page = quorvel::web::page;
    return quorvel::recording::codeInLink(page::addressFragment()) ? 1 : 0;
}
