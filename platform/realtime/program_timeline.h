#pragma once

#include <cstdint>
#include <functional>

namespace quorvel::realtime {

// The program's own time in the window and the page, counted like the headless timeline in
// millionths of a clock tick. Two instants are kept: real time from the monotonic clock, and the
// logical time the game's clock shows. Logical time moves only where a headless replay moves its
// virtual time (an empty poll steps to the next tick, a blocking read catches up, a tone waits for
// the one before), and never beyond real time, so a recorded session replays with the same clock
// readings.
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
    // Real nanoseconds until real time reaches the instant; zero or less once it has.
    long long nanosecondsUntil(long long units) const;

    // The steady-clock time at which real time reaches the instant.
    long long steadyNanosecondsAt(long long units) const;

    // Moves logical time on to the instant; an earlier instant changes nothing.
    void advanceTo(long long units);
    void forgiveStall();

    static long long steadyNanoseconds();

  private:
    NanosecondSource nanoseconds_;
    long long startUnits_;
    long long originNanoseconds_;
    long long logical_;
};

}  // namespace quorvel::realtime
