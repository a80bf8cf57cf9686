#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "recording/recording.h"
#include "services/key_source.h"

namespace quorvel::realtime {

class KeyQueue;
class PlayState;
class ProgramTimeline;
class YieldPoint;

// What a replay being watched is doing, for the window's title or the page.
struct ReplayStatus {
    enum class State {
        Playing,
        Paused,
        // The replay has stopped on its last picture; the player's next key takes over.
        Over,
        // The player has taken over: the keyboard is the live one.
        Live,
    };
    State state = State::Playing;
    // How many times faster than it was played.
    int pace = 1;

    bool operator==(const ReplayStatus&) const = default;
};

// The keyboard of a recorded session being watched. The game gets the recording's keys exactly as
// the headless script keyboard gives a script's: a step's wait passes at once under a blocking
// read, each empty poll lets one clock tick pass (landing on the tick boundary), and the step's
// key comes once its wait is used up. Each instant is reached in real time, at the pace the player
// chooses, so what the window shows and sounds is what the headless program computes.
//
// The player's keys never reach the game: they are taken from the queue wherever the game yields
// (see YieldPoint::callAfterEvents) and steer the replay. SPACE or P pauses and resumes; RIGHT or
// + goes faster and LEFT or - slower, through 1, 2, 4 and 8 times; ESC stops. A lost player (the
// window losing the keyboard) pauses it. When the steps are used up, or at ESC, the replay stops
// on its last picture, and the player's next key hands the program over: HandOverToPlayer is
// thrown, and from then on this keyboard is the live one, at the pace of play.
class ReplayKeySource final : public KeySource {
  public:
    static constexpr int FastestPace = 8;

    ReplayKeySource(ProgramTimeline& timeline, KeyQueue& queue, YieldPoint& yield, PlayState& play,
                    recording::Recording recording, KeySource& live);
    ~ReplayKeySource() override;
    ReplayKeySource(const ReplayKeySource&) = delete;
    ReplayKeySource& operator=(const ReplayKeySource&) = delete;

    std::optional<std::string> takeKey(KeyWait wait) override;

    // The program ended by itself while the replay went on (its recording chose to leave the
    // game): the replay stops there as if its steps were used up. Returns at once once the player
    // has taken over.
    void programEnded();

    const ReplayStatus& status() const { return status_; }
    // Called with the new status whenever it changes.
    void callOnStatus(std::function<void(const ReplayStatus&)> call) {
        onStatus_ = std::move(call);
    }
    // Called whenever the game reads the keyboard, before the replay answers.
    void callOnKeyboardRead(std::function<void()> call) { onKeyboardRead_ = std::move(call); }

  private:
    void takePlayerKeys();
    void steer(const std::string& key);
    void setPace(int pace);
    void setPaused(bool paused);
    void tell(ReplayStatus::State state);
    // Shows the last picture, waits for the player's key and hands over.
    [[noreturn]] void stop();

    ProgramTimeline& timeline_;
    KeyQueue& queue_;
    YieldPoint& yield_;
    PlayState& play_;
    recording::Recording recording_;
    KeySource& live_;
    std::size_t next_ = 0;
    long long waitRemaining_ = 0;
    // The key of the step whose wait is being used up.
    std::optional<std::string> stepKey_;
    ReplayStatus status_;
    std::function<void(const ReplayStatus&)> onStatus_;
    std::function<void()> onKeyboardRead_;
};

}  // namespace quorvel::realtime
