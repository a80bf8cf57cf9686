#pragma once

#include <SDL.h>

#include "platform/desktop/key_mapping.h"
#include "platform/desktop/paced_key_source.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::desktop {

class SdlDisplay;

// The SDL event queue: keys join the KeyQueue, window events reach the display, and closing the
// window, Ctrl+C or Ctrl+Break end the program (ProgramEnd, status 0) from inside the platform
// call that saw them. Every wait presents the page first if it is due.
class SdlEvents final : public EventWaiter {
  public:
    // With focusPause, the window losing the keyboard asks the KeyQueue for a pause.
    SdlEvents(SdlDisplay& display, const PageScreen& screen, KeyQueue& queue,
              bool focusPause = false);

    void handlePendingEvents() override;
    void waitForEvents(std::optional<long long> timeoutNanoseconds) override;

    // Presents the shown page at once if it changed since the last present.
    void presentNow();

    // Whether the player ended the program (as opposed to the game ending by itself).
    bool endedByPlayer() const { return endedByPlayer_; }

  private:
    void handle(const SDL_Event& event);
    [[noreturn]] void endProgram();

    SdlDisplay& display_;
    const PageScreen& screen_;
    KeyQueue& queue_;
    KeyTranslator translator_;
    bool endedByPlayer_ = false;
    bool focusPause_;
    // When events were last fetched from the window system, and how soon they are fetched again.
    static constexpr long long RefetchNanoseconds = 1'000'000;
    long long lastFetchNanoseconds_ = -RefetchNanoseconds;
};

}  // namespace quorvel::desktop
