/*
 * Maps steady-clock nanoseconds to timeline units from an origin instant, the units it stands for
 * and the pace. Real time is reckoned afresh at each call, while logical time is stored and only
 * moves forward. A change of pace or pause re-bases first, so the old rate covers what has already
 * passed.
 */
#include "realtime/program_timeline.h"

#include <chrono>
#include <cmath>

#include "services/clock.h"

namespace quorvel::realtime {

namespace {

constexpr double NanosecondsPerUnit = TickSeconds * 1e9 / ProgramTimeline::UnitsPerTick;

}  // namespace

long long ProgramTimeline::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ProgramTimeline::ProgramTimeline(long long startTick, NanosecondSource nanoseconds)
    : nanoseconds_(std::move(nanoseconds)),
      baseUnits_(startTick * UnitsPerTick),
      originNanoseconds_(nanoseconds_()),
      logical_(baseUnits_) {}

// At pace 1 every product and quotient by the pace is exact, so live play counts exactly as it
// did before real time could change its pace.
long long ProgramTimeline::real() const {
    if (paused_)
        return baseUnits_;
    const double elapsed = static_cast<double>(nanoseconds_() - originNanoseconds_) * pace_;
    return baseUnits_ + static_cast<long long>(std::floor(elapsed / NanosecondsPerUnit));
}

long long ProgramTimeline::nanosecondsUntil(long long units) const {
    const double nanoseconds = static_cast<double>(units - baseUnits_) * NanosecondsPerUnit / pace_;
    const long long elapsed = paused_ ? 0 : nanoseconds_() - originNanoseconds_;
    // Rounded up where real() rounds down, so a wait of this length does not end just short of the
    // instant.
    return static_cast<long long>(std::ceil(nanoseconds)) - elapsed;
}

long long ProgramTimeline::steadyNanosecondsAt(long long units) const {
    const double nanoseconds = static_cast<double>(units - baseUnits_) * NanosecondsPerUnit / pace_;
    return (paused_ ? nanoseconds_() : originNanoseconds_) + std::llround(nanoseconds);
}

void ProgramTimeline::advanceTo(long long units) {
    if (units > logical_)
        logical_ = units;
}

void ProgramTimeline::forgiveStall() {
    const long long lag = real() - logical_;
    if (lag > StallLimit) {
        if (paused_) {
            baseUnits_ -= lag;
            return;
        }
        // A later origin leaves less time elapsed: at pace 2, a lag of 20 ticks moves it by 10
        // ticks' nanoseconds, which brings real time back to logical time.
        originNanoseconds_ +=
            static_cast<long long>(static_cast<double>(lag) * NanosecondsPerUnit / pace_);
    }
}

void ProgramTimeline::rebase() {
    baseUnits_ = real();
    originNanoseconds_ = nanoseconds_();
}

void ProgramTimeline::setPace(int pace) {
    if (pace < 1 || pace == pace_)
        return;
    rebase();
    pace_ = pace;
}

void ProgramTimeline::setPaused(bool paused) {
    if (paused == paused_)
        return;
    // Comes before the flag changes: on resuming, real() still gives the frozen base and the
    // origin moves to now, so the time spent paused is not counted.
    rebase();
    paused_ = paused;
}

}  // namespace quorvel::realtime
