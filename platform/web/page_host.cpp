/*
 * Copies the shown page to the browser's canvas and turns the key codes queued by the page into
 * typed keys, pause wishes or the end of the program. Sleeping hands the wait to the page and then
 * takes the queued keys, so a key that arrived during the wait is handled before the caller goes
 * on.
 */
#include "platform/web/page_host.h"

#include <algorithm>
#include <array>

#include "platform/page_screen.h"
#include "platform/png_writer.h"
#include "platform/program_end.h"
#include "platform/realtime/key_queue.h"
#include "platform/realtime/play_state.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_keys.h"

namespace quorvel::web {

std::optional<long long> PageHost::present(bool) {
    // The browser paints the canvas at its own refresh, so the picture is never put off here.
    if (presentedVersion_ == screen_.shownVersion())
        return std::nullopt;
    presentedVersion_ = screen_.shownVersion();
    picture_.resize(PageBytes);
    // The canvas takes bytes R, G, B, A in memory order.
    static const std::array<std::uint32_t, 16> canvasColours = [] {
        std::array<std::uint32_t, 16> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::uint32_t rgb = PaletteRgb[i];
            // WebAssembly stores the lowest byte first, so red moves to the bottom and opaque
            // alpha sits on top: 0xAA5500 becomes 0xFF0055AA.
            colours[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        }
        return colours;
    }();
    const auto shown = screen_.shownPixels();
    std::transform(shown.begin(), shown.end(), picture_.begin(),
                   [](Colour colour) { return canvasColours[colour & 15]; });
    page::showPicture(picture_.data());
    return std::nullopt;
}

void PageHost::takeEvents() {
    for (int code = page::takeKey(); code >= 0; code = page::takeKey()) {
        std::optional<WebKey> press = decodeWebKey(code);
        if (!press)
            continue;
        switch (press->effect) {
            case WebKeyEffect::EndProgram:
                // The exception leaves the loop at once, so codes still queued behind this one are
                // not taken.
                throw ProgramEnd{0};
            case WebKeyEffect::WantPause:
                play_.wantPause();
                break;
            case WebKeyEffect::ForgetPause:
                play_.forgetPause();
                break;
            case WebKeyEffect::Key:
                queue_.push(std::move(press->key), press->repeated);
                break;
        }
    }
}

void PageHost::sleep(std::optional<long long> nanoseconds) {
    // The page counts in milliseconds, so 2500000 nanoseconds become 2.5; -1 stands for no time
    // limit.
    page::sleep(nanoseconds ? static_cast<double>(*nanoseconds) / 1e6 : -1.0);
    takeEvents();
}

}  // namespace quorvel::web
