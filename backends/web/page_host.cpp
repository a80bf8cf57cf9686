#include "backends/web/page_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "backends/web/page_bridge.h"
#include "backends/web/web_keys.h"
#include "page/page_screen.h"
#include "page/palette.h"
#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "services/program_end.h"

namespace quorvel::web {

namespace {

// The canvas takes bytes R, G, B, A in memory order.
constexpr std::array<std::uint32_t, 16> CanvasColours = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t rgb = PaletteRgb[i];
        colours[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    return colours;
}();

}  // namespace

std::optional<long long> PageHost::present(bool) {
    // The browser paints the canvas at its own refresh, so the picture is never put off here.
    if (presentedVersion_ == screen_.shownVersion())
        return std::nullopt;
    presentedVersion_ = screen_.shownVersion();
    const auto shown = screen_.shownPixels();
    // Only what differs from the page last presented is converted and sent: while a block falls
    // that is a few dozen pixels of the 224000.
    const PageArea area = presented_.update(shown);
    if (area.empty())
        return std::nullopt;
    if (!picture_)
        picture_ = std::make_unique<std::uint32_t[]>(PageBytes);
    for (int y = area.top; y < area.bottom; ++y) {
        for (std::size_t i = static_cast<std::size_t>(y) * ScreenWidth + area.left,
                         end = static_cast<std::size_t>(y) * ScreenWidth + area.right;
             i < end; ++i)
            picture_[i] = CanvasColours[shown[i] & 15];
    }
    page::showPicture(picture_.get(), area.left, area.top, area.right - area.left,
                      area.bottom - area.top);
    return std::nullopt;
}

bool PageHost::pictureWaiting() const {
    return presentedVersion_ != screen_.shownVersion();
}

void PageHost::takeEvents() {
    for (int code = page::takeKey(); code >= 0; code = page::takeKey()) {
        std::optional<WebKey> press = decodeWebKey(code);
        if (!press)
            continue;
        switch (press->effect) {
            case WebKeyEffect::EndProgram:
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
    // Browsers count timeouts in whole milliseconds and may end one up to a millisecond before
    // its fractional time; the program, woken before its time, would only sleep again for the
    // rest. Rounded up, each sleep ends once.
    page::sleep(nanoseconds ? std::ceil(static_cast<double>(*nanoseconds) / 1e6) : -1.0);
    takeEvents();
}

}  // namespace quorvel::web
