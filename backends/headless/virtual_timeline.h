#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "services/clock.h"
#include "services/start_time.h"

namespace quorvel::headless {

// Virtual time, counted in millionths of a clock tick so that tone lengths of a tenth of a tick
// add up exactly.
class VirtualTimeline {
  public:
    static constexpr long long UnitsPerTick = 1'000'000;

    // Time starts at the beginning of the tick that holds startSeconds.
    explicit VirtualTimeline(double startSeconds)
        : now_(startTickOf(startSeconds) * UnitsPerTick) {}

    long long now() const { return now_; }
    void advanceTo(long long units) {
        if (units > now_)
            pass(units);
    }
    void advanceBy(long long units) { advanceTo(now_ + units); }
    void advanceTicks(long long ticks) { advanceTo(now_ + ticks * UnitsPerTick); }
    void advanceSeconds(double seconds) {
        advanceTo(now_ + std::llround(seconds / TickSeconds * UnitsPerTick));
    }
    // The program waits here though no time passes: the game reads a key that will never come.
    void noteWait() {
        if (beforeWait_)
            beforeWait_(now_);
    }
    // Called with the time whenever the program is about to wait: before time passes, and where
    // it waits for good. The window shows its page at exactly these moments.
    void callBeforeWait(std::function<void(long long)> call) { beforeWait_ = std::move(call); }
    long long wholeTicks() const { return now_ / UnitsPerTick; }
    // The time of day at this instant, to the microsecond, for logs.
    double secondsOfDay() const {
        double seconds = static_cast<double>(now_) / UnitsPerTick * TickSeconds;
        return std::fmod(seconds, static_cast<double>(TicksPerDay) * TickSeconds);
    }

  private:
    void pass(long long units) {
        noteWait();
        now_ = units;
    }

    long long now_;
    std::function<void(long long)> beforeWait_;
};

class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(const VirtualTimeline& timeline) : timeline_(timeline) {}
    float secondsSinceMidnight() override { return secondsForTick(timeline_.wholeTicks()); }

  private:
    const VirtualTimeline& timeline_;
};

}  // namespace quorvel::headless
