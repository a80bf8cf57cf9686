#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "services/play_notice.h"

namespace quorvel::realtime {

// Whether a game is in play, as the falling loop tells it, and the pause that a window or page
// asks for when it loses the player. A pause becomes the ESC of the next poll of a game in play,
// which the game answers with its pause prompt; anywhere else ESC means something else, so the
// wish waits for play. It stands until a game in play takes it or the player is back, so losing
// the player while a game is still being set up pauses it as soon as it is in play.
//
// It also keeps the falling block's rest, so that a poll can sleep through it.
class PlayState final : public PlayNotice {
  public:
    void notePlaying(bool playing) override;
    bool playing() const { return playing_; }
    void noteResting(float since, float seconds) override { rest_ = Rest{since, seconds}; }
    // The instant (in units of ProgramTimeline) at which a poll that would wait for the tick at
    // `tick` may end instead: the start of the first tick whose clock reading ends the rest, or
    // the tick itself when nothing rests. A rest that ends there is over for the game as soon as
    // it reads the clock, and is forgotten.
    long long restEnd(long long tick);
    // Called with the new value whenever it changes.
    void callOnChange(std::function<void(bool)> call) { onChange_ = std::move(call); }

    void wantPause() { pauseWanted_ = true; }
    void forgetPause() { pauseWanted_ = false; }
    // Whether a pause is due now: wanted, with a game in play. Taking it ends the wish.
    bool takeDuePause();
    // Whether takeDuePause() would take one.
    bool pauseDue() const { return playing_ && pauseWanted_; }
    // Whether a pause is wanted, in play or not; taking it ends the wish. A replay being watched
    // pauses itself, not the game, whatever the game is doing.
    bool takePauseWish();

  private:
    bool playing_ = false;
    bool pauseWanted_ = false;
    // The falling block's rest: it ends at the first clock reading `seconds` after `since`.
    struct Rest {
        float since;
        float seconds;
    };
    std::optional<Rest> rest_;
    std::function<void(bool)> onChange_;
};

}  // namespace quorvel::realtime
