#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/key_source.h"
#include "platform/page_screen.h"

namespace quorvel::desktop {

class ProgramTimeline;
class SessionRecorder;

// The type-ahead queue that key presses join. A held key's repeats stop joining once it holds as
// many keys as the PC keyboard buffer did, so a key held during a long sweep does not run on for
// seconds afterwards; real presses always join.
class KeyQueue {
  public:
    static constexpr std::size_t RepeatLimit = 15;

    void push(std::string key, bool repeated);
    std::optional<std::string> pop();
    bool empty() const { return keys_.empty(); }

    // Asks for a pause of the game in play, as if ESC were pressed; see PacedKeySource. The wish
    // stands until a game in play takes it or the window has the keyboard again, so losing the
    // keyboard while a game is still being set up pauses it as soon as it is in play.
    void wantPause() { pauseWanted_ = true; }
    void forgetPause() { pauseWanted_ = false; }
    bool takePauseWanted() { return std::exchange(pauseWanted_, false); }

  private:
    std::deque<std::string> keys_;
    bool pauseWanted_ = false;
};

// Where the backend waits: it handles window events (keys join the KeyQueue) and presents the
// shown page when it is due.
class EventWaiter {
  public:
    virtual ~EventWaiter() = default;

    // Handles every event already waiting, without blocking.
    virtual void handlePendingEvents() = 0;
    // Blocks until an event comes or the timeout passes (none: until an event), then handles
    // what came.
    virtual void waitForEvents(std::optional<long long> timeoutNanoseconds) = 0;
};

// The desktop keyboard queue over real time. An empty poll waits for the next clock tick (or a
// key) and steps the clock by that tick; a blocking read waits for a key and catches the clock
// up. Nothing spins, no key and no tick is late, and the clock moves exactly as a headless replay
// of the recorded session moves it.
class PacedKeySource final : public KeySource {
  public:
    PacedKeySource(ProgramTimeline& timeline, KeyQueue& queue, EventWaiter& events,
                   SessionRecorder* recorder)
        : timeline_(timeline), queue_(queue), events_(events), recorder_(recorder) {}

    std::optional<std::string> takeKey(KeyWait wait) override;

    // Waits in real time until the instant of the timeline, keys still joining the queue.
    void waitUntil(long long units);
    // The game read the clock, or played a tone. Only the falling loop reads the clock, and it
    // does so right before each of its polls, drawing nothing and sounding nothing in between;
    // so such a poll is a game in play, and there a pause the KeyQueue was asked for comes as an
    // ESC, which the game answers with its pause prompt. Anywhere else (a menu, the title after
    // start-up's clock reading, the game-over prompt after the last step, the pause prompt
    // itself) it waits for play, or for the window to have the keyboard again.
    void noteClockRead() {
        clockRead_ = true;
        shownAtClockRead_ = screen_ != nullptr ? screen_->shownVersion() : 0;
    }
    void noteTone() { clockRead_ = false; }
    // The screen whose shown page tells whether anything was drawn since the clock was read.
    void watchScreen(const PageScreen& screen) { screen_ = &screen; }
    // Called whenever the game reads the keyboard.
    void callOnKeyboardRead(std::function<void()> call) { onKeyboardRead_ = std::move(call); }

  private:
    std::optional<std::string> takeQueued();
    void passTimeTo(long long units);

    ProgramTimeline& timeline_;
    KeyQueue& queue_;
    EventWaiter& events_;
    SessionRecorder* recorder_;
    std::function<void()> onKeyboardRead_;
    const PageScreen* screen_ = nullptr;
    bool clockRead_ = false;
    std::uint64_t shownAtClockRead_ = 0;
};

}  // namespace quorvel::desktop
