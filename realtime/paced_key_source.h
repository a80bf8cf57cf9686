#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "services/key_source.h"

namespace quorvel::realtime {

class KeyLog;
class KeyQueue;
class PlayState;
class ProgramTimeline;
class YieldPoint;

// The keyboard queue over real time. An empty poll waits for the next clock tick (or a key) and
// steps the clock by that tick; a blocking read waits for a key and catches the clock up. Nothing
// spins, no key and no tick is late, and the clock moves exactly as a headless replay of the
// recorded session moves it. A pause the PlayState has due comes as an ESC at a poll.
//
// While the falling block rests (PlayState::restEnd()), an empty poll sleeps until the rest ends or
// a key or a pause comes, and steps the clock to where polling tick by tick would have left it
// when the game next acts: a game woken once a step instead of at every tick sees the same.
//
// It also tells the session's log, when there is one, each key it gives and the logical time it
// moved on before it. Only here is that time moved in a keyboard read, by a known amount, so the
// log is told where it moves rather than working it out from the timeline afterwards.
class PacedKeySource final : public KeySource {
  public:
    PacedKeySource(ProgramTimeline& timeline, KeyQueue& queue, YieldPoint& yield, PlayState& play,
                   KeyLog* log)
        : timeline_(timeline), queue_(queue), yield_(yield), play_(play), log_(log) {}

    std::optional<std::string> takeKey(KeyWait wait) override;

    // Called whenever the game reads the keyboard.
    void callOnKeyboardRead(std::function<void()> call) { onKeyboardRead_ = std::move(call); }

  private:
    std::optional<std::string> takeQueued();
    // Moves logical time on to the instant; an earlier one changes nothing.
    void passTimeTo(long long units);

    ProgramTimeline& timeline_;
    KeyQueue& queue_;
    YieldPoint& yield_;
    PlayState& play_;
    KeyLog* log_;
    std::function<void()> onKeyboardRead_;
};

}  // namespace quorvel::realtime
