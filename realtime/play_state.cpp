#include "realtime/play_state.h"

#include "realtime/program_timeline.h"
#include "services/clock.h"

namespace quorvel::realtime {

void PlayState::notePlaying(bool playing) {
    if (!playing)
        rest_.reset();
    if (playing == playing_)
        return;
    playing_ = playing;
    if (onChange_)
        onChange_(playing);
}

namespace {

// A rest longer than this is slept through this many ticks at a time.
constexpr long long LongestRestTicks = 1092;  // about a minute

}  // namespace

long long PlayState::restEnd(long long tick) {
    if (!rest_)
        return tick;
    constexpr long long UnitsPerTick = ProgramTimeline::UnitsPerTick;
    const long long first = tick / UnitsPerTick;
    for (long long at = first; at < first + LongestRestTicks; ++at) {
        // Reckoned as the game reckons it.
        if (!(secondsBetween(rest_->since, secondsForTick(at)) < rest_->seconds)) {
            if (at == first)
                rest_.reset();
            return at * UnitsPerTick;
        }
    }
    return (first + LongestRestTicks) * UnitsPerTick;
}

bool PlayState::takeDuePause() {
    if (!pauseDue())
        return false;
    pauseWanted_ = false;
    return true;
}

bool PlayState::takePauseWish() {
    const bool wanted = pauseWanted_;
    pauseWanted_ = false;
    return wanted;
}

}  // namespace quorvel::realtime
