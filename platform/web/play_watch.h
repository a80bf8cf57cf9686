#pragma once

namespace quorvel::web {

// Tells from the game's own reads whether a block is falling: only the falling loop polls the
// keyboard again and again with clock readings in between. A menu or the pause prompt waits for
// a key, and the "press any key" prompts and the end of a game poll without reading the clock.
// The page pauses a game (with ESC) when it is hidden, but only then: ESC at a prompt or a menu
// would do something else. Two such polls in a row are asked for, as start-up reads the clock
// just before the title polls.
class PlayWatch {
  public:
    void clockRead() { clockReadSincePoll_ = true; }
    void keyWaited() {
        lastPollTimed_ = false;
        playing_ = false;
    }
    void keyPolled() {
        playing_ = clockReadSincePoll_ && lastPollTimed_;
        lastPollTimed_ = clockReadSincePoll_;
        clockReadSincePoll_ = false;
    }
    bool playing() const { return playing_; }

  private:
    bool clockReadSincePoll_ = false;
    bool lastPollTimed_ = false;
    bool playing_ = false;
};

}  // namespace quorvel::web
