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
    // Waits up to the timeout for events while a drawing command runs: keys join the queue and a
    // window that lost its picture gets it back, but nothing else of the screen is looked at.
    void waitWhileBusy(int milliseconds);
    // Wakes a waitWhileBusy from another thread.
    void wake();

    // Whether the player ended the program (as opposed to the game ending by itself).
    bool endedByPlayer() const { return endedByPlayer_; }

  private:
    void handle(const SDL_Event& event);
    // Waits up to the timeout for an event, then handles it and every one behind it.
    void waitAndHandle(int milliseconds);
    [[noreturn]] void endProgram();

    SdlDisplay& display_;
    const PageScreen& screen_;
    KeyQueue& queue_;
    KeyTranslator translator_;
    bool endedByPlayer_ = false;
    bool focusPause_;
    Uint32 wakeEvent_ = 0;
};

}  // namespace quorvel::desktop
