#pragma once

namespace quorvel::web {

// Tells from the game's own reads whether a block is falling: only the falling loop polls the
// keyboard with clock readings in between. A menu or the pause prompt waits for a key, and the
// "press any key" prompts poll without reading the clock. The page pauses a game (with ESC) when
// it is hidden, but only then: ESC at a prompt or a menu would do something else.
class PlayWatch {
  public:
    void clockRead() { clockReadSincePoll_ = true; }
    void keyWaited() { playing_ = false; }
    void keyPolled() {
        playing_ = clockReadSincePoll_;
        clockReadSincePoll_ = false;
    }
    bool playing() const { return playing_; }

  private:
    bool clockReadSincePoll_ = false;
    bool playing_ = false;
};

}  // namespace quorvel::web
