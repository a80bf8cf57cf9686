#pragma once

namespace quorvel {

// What the falling loop tells its backend beyond the seven services. It is optional, and a
// backend that has no use for it leaves Platform::playNotice empty.
class PlayNotice {
  public:
    virtual ~PlayNotice() = default;

    // Whether a game is in play: a block is falling and the game polls for the keys that steer
    // it. A window or page that loses the player pauses a game in play (with the ESC that the game
    // answers with its pause prompt) and nothing else, since ESC means something else everywhere
    // else. Not playing also ends a rest.
    virtual void notePlaying(bool playing) = 0;

    // The falling block rests in its row until the clock reads `seconds` after the reading
    // `since`, as secondsBetween counts. Until then the game only polls the keys and reads the
    // clock, and draws only right after a poll that gave it a key. A backend that paces the
    // polls on real time may therefore sleep until a key comes or the rest ends, and answer the
    // polls of the ticks it slept through at once: the game sees the same clock readings and
    // keys as when it is woken at every tick.
    virtual void noteResting(float since, float seconds) = 0;
};

}  // namespace quorvel
