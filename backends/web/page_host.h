#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "page/change_tracker.h"
#include "realtime/host.h"
#include "services/image.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::realtime {
class KeyQueue;
class PlayState;
}  // namespace quorvel::realtime

namespace quorvel::web {

// The page's side of the yield point: keys the page has queued join the type-ahead queue, the
// page's wish for a pause (it was hidden or lost the focus) reaches the PlayState, and the shown
// page's changed area is copied to the canvas whenever it has changed. Sleeping hands control back
// to the browser until a key comes or the time is up.
class PageHost final : public realtime::Host {
  public:
    PageHost(const PageScreen& screen, realtime::KeyQueue& queue, realtime::PlayState& play)
        : screen_(screen), queue_(queue), play_(play) {}

    void takeEvents() override;
    std::optional<long long> present(bool atOnce) override;
    bool pictureWaiting() const override;
    void sleep(std::optional<long long> nanoseconds) override;

  private:
    const PageScreen& screen_;
    realtime::KeyQueue& queue_;
    realtime::PlayState& play_;
    std::optional<std::uint64_t> presentedVersion_;
    // The page as last presented, in colour indices, and the canvas's copy of it in RGBA.
    ChangeTracker presented_;
    std::unique_ptr<std::uint32_t[]> picture_;
};

}  // namespace quorvel::web
