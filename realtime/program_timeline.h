#pragma once

#include <cstdint>
#include <functional>

namespace quorvel::realtime {

// The program's own time in the window and the page, counted like the headless timeline in
// millionths of a clock tick. Two instants are kept: real time from the monotonic clock, and the
// logical time the game's clock shows. Logical time moves only where a headless replay moves its
// virtual time (an empty poll steps to the next tick, a blocking read catches up, a tone waits for
// the one before), so a recorded session replays with the same clock readings. It runs ahead of
// real time only where the YieldPoint puts off a wait that has nothing to show, and then only
// until the game next waits, shows or takes a key.
//
// A replay being watched may run real time faster than the monotonic clock, or stop it. Each
// change re-bases real time on the instant it is made, so neither time ever jumps; in live play
// the pace is never changed and real time is the monotonic clock's.
class ProgramTimeline {
  public:
    static constexpr long long UnitsPerTick = 1'000'000;
    // Beyond this much lag (the process was stopped, or start-up ran long) real time is pulled
    // back instead of the game racing through the missed ticks one poll at a time.
    static constexpr long long StallLimit = 18 * UnitsPerTick;

    using NanosecondSource = std::function<long long()>;

    // Starts at the beginning of the given tick, in real and logical time alike.
    explicit ProgramTimeline(long long startTick, NanosecondSource nanoseconds = steadyNanoseconds);

    long long logical() const { return logical_; }
    long long wholeTicks() const { return logical_ / UnitsPerTick; }
    long long nextTick() const { return (wholeTicks() + 1) * UnitsPerTick; }
    long long real() const;
    // Real nanoseconds until real time reaches the instant; zero or less once it has. While real
    // time stands still it is counted as if it ran at its pace.
    long long nanosecondsUntil(long long units) const;
    // Whether real time can reach the instant only by running on: it stands still short of it.
    bool heldShortOf(long long units) const { return paused_ && real() < units; }

    // The steady-clock time at which real time reaches the instant.
    long long steadyNanosecondsAt(long long units) const;
    // The steady-clock time now, from the timeline's own source.
    long long steadyNow() const { return nanoseconds_(); }

    // Moves logical time on to the instant; an earlier instant changes nothing.
    void advanceTo(long long units);
    void forgiveStall();

    // How many times faster than the monotonic clock real time runs (1 in live play).
    int pace() const { return pace_; }
    void setPace(int pace);
    // Whether real time stands still.
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    // Real time runs as the monotonic clock does: what is heard is heard as it was played.
    bool atPlayingPace() const { return pace_ == 1 && !paused_; }

    static long long steadyNanoseconds();

  private:
    // Real time from here on is counted from the present instant.
    void rebase();

    NanosecondSource nanoseconds_;
    // Real time at the steady-clock instant originNanoseconds_, from which it runs at pace_.
    long long baseUnits_;
    long long originNanoseconds_;
    long long logical_;
    int pace_ = 1;
    bool paused_ = false;
};

}  // namespace quorvel::realtime
