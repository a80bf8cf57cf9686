#include "platform/web/web_machine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/decimal_text.h"
#include "platform/png_writer.h"
#include "platform/program_end.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_keys.h"

namespace quorvel::web {

void PageEvents::present() {
    if (presentedVersion_ == screen_.shownVersion())
        return;
    presentedVersion_ = screen_.shownVersion();
    picture_.resize(PageBytes);
    // The canvas takes bytes R, G, B, A in memory order.
    static const std::array<std::uint32_t, 16> canvasColours = [] {
        std::array<std::uint32_t, 16> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::uint32_t rgb = PaletteRgb[i];
            colours[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        }
        return colours;
    }();
    const auto shown = screen_.shownPixels();
    std::transform(shown.begin(), shown.end(), picture_.begin(),
                   [](Colour colour) { return canvasColours[colour & 15]; });
    page::showPicture(picture_.data());
}

void PageEvents::handlePendingEvents() {
    present();
    for (int code = page::takeKey(); code >= 0; code = page::takeKey()) {
        std::optional<WebKey> press = decodeWebKey(code);
        if (!press)
            continue;
        if (press->endProgram)
            throw ProgramEnd{0};
        queue_.push(std::move(press->key), press->repeated);
    }
}

void PageEvents::waitForEvents(std::optional<long long> timeoutNanoseconds) {
    present();
    page::sleep(timeoutNanoseconds ? static_cast<double>(*timeoutNanoseconds) / 1e6 : -1.0);
    handlePendingEvents();
}

std::optional<std::string> WatchedKeySource::takeKey(KeyWait wait) {
    if (wait == KeyWait::Block) {
        watch_.keyWaited();
    } else {
        watch_.keyPolled();
    }
    page::notePlaying(watch_.playing());
    return source_.takeKey(wait);
}

float PageClock::secondsSinceMidnight() {
    watch_.clockRead();
    events_.handlePendingEvents();
    return secondsForTick(timeline_.wholeTicks());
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
        machine->events.present();
    page::noteEnded(status);
}

}  // namespace quorvel::web
