#pragma once

#include <SDL.h>

#include <optional>

#include "backends/desktop/key_mapping.h"
#include "realtime/host.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::realtime {
class KeyQueue;
class PlayState;
}  // namespace quorvel::realtime

namespace quorvel::desktop {

class SdlDisplay;

// The window's real-time host, everything the yield point asks of it: it takes the window's
// events, presents the shown page and sleeps. Keys join the KeyQueue, window events reach the
// display, and closing the window, Ctrl+C or Ctrl+Break end the program (ProgramEnd, status 0)
// from inside the call that saw them. The display shows at most one picture a refresh.
class SdlHost final : public realtime::Host {
  public:
    // With focusPause, the window losing the keyboard asks the PlayState for a pause.
    SdlHost(SdlDisplay& display, const PageScreen& screen, realtime::KeyQueue& queue,
            realtime::PlayState& play, bool focusPause = false);

    void takeEvents() override;
    std::optional<long long> present(bool atOnce) override;
    bool pictureWaiting() const override;
    void sleep(std::optional<long long> nanoseconds) override;

  private:
    void handle(const SDL_Event& event);
    [[noreturn]] void endProgram();

    SdlDisplay& display_;
    const PageScreen& screen_;
    realtime::KeyQueue& queue_;
    realtime::PlayState& play_;
    KeyTranslator translator_;
    bool focusPause_;
    // When events were last fetched from the window system, and how soon they are fetched again.
    static constexpr long long RefetchNanoseconds = 1'000'000;
    long long lastFetchNanoseconds_ = -RefetchNanoseconds;
};

}  // namespace quorvel::desktop
