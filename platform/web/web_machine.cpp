#include "platform/web/web_machine.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "platform/decimal_text.h"
#include "platform/key_codes.h"
#include "platform/program_end.h"
#include "platform/web/page_bridge.h"

namespace quorvel::web {

namespace {

// The page's monotonic clock, which is also what the C library's steady clock reads in a
// browser; taken directly, it keeps the C++ library's clock and its error reporting (and with
// them a whole printf) out of the page.
long long pageNanoseconds() {
    return static_cast<long long>(emscripten_get_now() * 1e6);
}

}  // namespace

WebMachine::WebMachine(long long startTick, realtime::RecordingLog& sessionLog)
    : timeline(startTick, pageNanoseconds), log(sessionLog) {
    // The page pauses nothing itself; it only shows whether a block is falling. A game leaves
    // play for its pause prompt right after the ESC that asked for it, and for good at its end:
    // only the end is offered for sharing.
    playState.callOnChange([this](bool playing) {
        page::notePlaying(playing);
        if (!playing && log.lastKey() != keys::EscapeKey)
            page::noteGameOver();
    });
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
        if (seconds < 0 || seconds >= 86400) {
            throw FatalError("start-time needs seconds from 0 to below 86400, not '" + *parameter +
                             "'");
        }
    } else {
        seconds = page::localSecondsOfDay();
    }
    const long long tick = static_cast<long long>(std::floor(seconds / TickSeconds));
    return std::clamp<long long>(tick, 0, TicksPerDay - 1);
}

void endPage(WebMachine* machine, int status) {
    if (machine != nullptr)
        machine->host.present(true);
    page::noteEnded(status);
}

}  // namespace quorvel::web
