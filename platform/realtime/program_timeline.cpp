/*
 * Converts between timeline units and clock nanoseconds through one origin and one scale, while
 * logical time is a separate count that only advanceTo() moves after construction. Pulling real
 * time back therefore shifts the origin and leaves logical time alone.
 */
#include "platform/realtime/program_timeline.h"

#include <chrono>
#include <cmath>

#include "platform/clock.h"

namespace quorvel::realtime {

namespace {

constexpr double NanosecondsPerUnit = TickSeconds * 1e9 / ProgramTimeline::UnitsPerTick;

}  // namespace

long long ProgramTimeline::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The members are initialised in their declared order: the origin reads the clock through
// nanoseconds_, and logical_ copies startUnits_, so both must stay declared after what they use.
ProgramTimeline::ProgramTimeline(long long startTick, NanosecondSource nanoseconds)
    : nanoseconds_(std::move(nanoseconds)),
      startUnits_(startTick * UnitsPerTick),
      originNanoseconds_(nanoseconds_()),
      logical_(startUnits_) {}

long long ProgramTimeline::real() const {
    const double elapsed = static_cast<double>(nanoseconds_() - originNanoseconds_);
    return startUnits_ + static_cast<long long>(std::floor(elapsed / NanosecondsPerUnit));
}

long long ProgramTimeline::nanosecondsUntil(long long units) const {
    const double nanoseconds = static_cast<double>(units - startUnits_) * NanosecondsPerUnit;
    // Rounded up, where real() rounds down, so a wait that lasts this long does not end just short
    // of the instant.
    return static_cast<long long>(std::ceil(nanoseconds)) - (nanoseconds_() - originNanoseconds_);
}

long long ProgramTimeline::steadyNanosecondsAt(long long units) const {
    const double nanoseconds = static_cast<double>(units - startUnits_) * NanosecondsPerUnit;
    return originNanoseconds_ + std::llround(nanoseconds);
}

void ProgramTimeline::advanceTo(long long units) {
    if (units > logical_)
        logical_ = units;
}

void ProgramTimeline::forgiveStall() {
    const long long lag = real() - logical_;
    if (lag > StallLimit) {
        // With a lag of 20 ticks the origin moves 20 ticks later, which brings real() back to
        // about logical_; a lag of exactly 18 ticks is left to be caught up.
        originNanoseconds_ += static_cast<long long>(static_cast<double>(lag) * NanosecondsPerUnit);
    }
}

}  // namespace quorvel::realtime
