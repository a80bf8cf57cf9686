#include "platform/desktop/paced_speaker.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/desktop/paced_key_source.h"
#include "platform/desktop/program_timeline.h"

namespace quorvel::desktop {

void PacedSpeaker::playTone(std::int16_t frequency, float durationTicks) {
    waits_.waitUntil(toneEnd_);
    // The new tone starts where the last one ended, as on the headless timeline, so a sweep keeps
    // its pace however late the wait woke.
    timeline_.advanceTo(toneEnd_);
    const double ticks = durationTicks > 0 ? static_cast<double>(durationTicks) : 0.0;
    toneEnd_ = timeline_.logical() +
               std::llround(ticks * static_cast<double>(ProgramTimeline::UnitsPerTick));
    if (sink_ != nullptr && ticks > 0)
        sink_->playTone(frequency, ticks * TickSeconds);
}

}  // namespace quorvel::desktop
