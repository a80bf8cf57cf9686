#pragma once

namespace quorvel {

// Whether a game is in play: a block is falling and the game polls for the keys that steer it.
// None of the seven services tells it, yet a backend needs it: a window or page that loses the
// player pauses a game in play (with the ESC that the game answers with its pause prompt) and
// nothing else, since ESC means something else everywhere else. The falling loop says so here;
// it is optional, and a backend that has no use for it leaves Platform::playNotice empty.
class PlayNotice {
  public:
    virtual ~PlayNotice() = default;

    virtual void notePlaying(bool playing) = 0;
};

}  // namespace quorvel
