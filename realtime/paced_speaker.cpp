#include "realtime/paced_speaker.h"

#include <algorithm>
#include <cmath>

#include "realtime/program_timeline.h"
#include "realtime/tone_sink.h"
#include "realtime/yield_point.h"
#include "services/clock.h"

namespace quorvel::realtime {

void PacedSpeaker::playTone(std::int16_t frequency, float durationTicks) {
    // The new tone starts where the last one ends, as on the headless timeline, so a sweep keeps
    // its pace however late the wait wakes.
    const long long start = std::max(timeline_.logical(), toneEnd_);
    const double ticks = durationTicks > 0 ? static_cast<double>(durationTicks) : 0.0;
    // A replay watched faster than it was played, or paused, is silent: its tones would be
    // squeezed or cut into clicks.
    if (sink_ != nullptr && ticks > 0 && timeline_.atPlayingPace())
        sink_->playTone(frequency, ticks * TickSeconds, timeline_.steadyNanosecondsAt(start));
    timeline_.forgiveStall();
    yield_.pass();
    yield_.waitUnseen(toneEnd_);
    timeline_.advanceTo(start);
    toneEnd_ = start + std::llround(ticks * static_cast<double>(ProgramTimeline::UnitsPerTick));
}

}  // namespace quorvel::realtime
