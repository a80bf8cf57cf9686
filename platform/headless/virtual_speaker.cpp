/*
 * Keeps the time at which the latest tone ends, and each new tone first moves the shared timeline
 * on to it. A caller thus waits for the previous tone, not for the one it has just started.
 */
#include "platform/headless/virtual_speaker.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/program_end.h"

namespace quorvel::headless {

VirtualSpeaker::VirtualSpeaker(VirtualTimeline& timeline, const std::string& logPath)
    : timeline_(timeline) {
    if (!logPath.empty()) {
        log_ = std::fopen(logPath.c_str(), "w");
        if (log_ == nullptr) {
            throw FatalError("tone log error: cannot write " + logPath + ": " +
                             std::strerror(errno));
        }
        // Line-buffered, so the log is whole however the program ends.
        std::setvbuf(log_, nullptr, _IOLBF, 0);
    }
}

VirtualSpeaker::~VirtualSpeaker() {
    if (log_ != nullptr)
        std::fclose(log_);
}

void VirtualSpeaker::playTone(std::int16_t frequency, float durationTicks) {
    timeline_.advanceTo(toneEnd_);
    // Counted from the clock, not from the old end, so a pause before this tone does not shorten
    // it.
    toneEnd_ = timeline_.now() +
               std::llround(static_cast<double>(durationTicks) * VirtualTimeline::UnitsPerTick);
    if (log_ != nullptr) {
        std::fprintf(log_, "%.6f %d %g\n", timeline_.secondsOfDay(), frequency,
                     static_cast<double>(durationTicks));
    }
}

}  // namespace quorvel::headless
