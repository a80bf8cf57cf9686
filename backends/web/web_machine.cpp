#include "backends/web/web_machine.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "backends/web/page_bridge.h"
#include "backends/web/page_recording.h"
#include "services/decimal_text.h"
#include "services/key_codes.h"
#include "services/program_end.h"
#include "services/start_time.h"

namespace quorvel::web {

namespace {

// The page's monotonic clock, which is also what the C library's steady clock reads in a
// browser; taken directly, it keeps the C++ library's clock and its error reporting (and with
// them a whole printf) out of the page.
long long pageNanoseconds() {
    return static_cast<long long>(emscripten_get_now() * 1e6);
}

// The player takes over from a replay: from here the session is the player's own, and its log
// starts afresh as a recording that a headless replay plays from its title. That program starts
// at the beginning of its first tick and leaves the title at once, so the live program is moved
// on to the beginning of a tick too (never behind its clock: logical time only moves on), and the
// log's first key is the title's.
void startLiveLog(realtime::ProgramTimeline& timeline, realtime::RecordingLog& log) {
    constexpr long long UnitsPerTick = realtime::ProgramTimeline::UnitsPerTick;
    const long long tick = (timeline.logical() + UnitsPerTick - 1) / UnitsPerTick;
    timeline.advanceTo(tick * UnitsPerTick);
    log.restart(tick);
    log.keyTaken(" ");
}

}  // namespace

WebMachine::WebMachine(long long startTick, realtime::RecordingLog& sessionLog,
                       std::optional<recording::Recording> watched)
    : state(startTick, pageNanoseconds), log(sessionLog), core(state, host, &tones, &log, watched) {
    if (core.replay) {
        keepWatchedRecording(std::move(watched));
        core.replay->callOnStatus([this](const realtime::ReplayStatus& status) {
            using State = realtime::ReplayStatus::State;
            if (status.state == State::Live) {
                startLiveLog(state.timeline, log);
                keepWatchedRecording(std::nullopt);
            }
            page::noteReplay(status.pace, static_cast<int>(status.state));
        });
    }
    // The page pauses nothing itself; it only shows whether a block is falling. A game leaves
    // play for its pause prompt right after the ESC that asked for it, and for good at its end:
    // only the end of a game the player played is offered for sharing.
    state.playState.callOnChange([this](bool playing) {
        page::notePlaying(playing);
        const bool watching =
            core.replay && core.replay->status().state != realtime::ReplayStatus::State::Live;
        if (!playing && !watching && log.lastKey() != keys::EscapeKey)
            page::noteGameOver();
    });
}

std::unique_ptr<WebMachine> startPage(std::unique_ptr<realtime::RecordingLog>& log) {
    std::optional<recording::Recording> replay = linkedRecording();
    // A replay's own start wins over the address's start-time.
    const long long startTick = replay ? replay->startTick : pageStartTick();
    log = std::make_unique<realtime::RecordingLog>(startTick);
    keepSessionLog(log.get());
    return std::make_unique<WebMachine>(startTick, *log, std::move(replay));
}

void PageToneSink::playTone(std::int16_t frequency, double seconds, long long) {
    page::playTone(frequency, seconds);
}

void DownloadPrinter::printLine(std::string_view text) {
    form_ += text;
    form_ += "\r\n";
    if (text == "\f") {
        page::offerDownload(FileName, form_);
        form_.clear();
    }
}

long long pageStartTick() {
    double seconds = 0;
    if (std::optional<std::string> parameter = page::startTimeParameter()) {
        seconds = parseDecimal(*parameter).value_or(-1);
        // The page shows at most the first 40 characters of the value.
        if (!isStartTimeOfDay(seconds)) {
            throw FatalError("start-time needs " + std::string(StartTimeNeeds) + ", not '" +
                             *parameter + "'");
        }
    } else {
        seconds = page::localSecondsOfDay();
    }
    return std::clamp<long long>(startTickOf(seconds), 0, TicksPerDay - 1);
}

void endPage(WebMachine* machine, int status) {
    if (machine != nullptr)
        machine->host.present(true);
    page::noteEnded(status);
}

}  // namespace quorvel::web
