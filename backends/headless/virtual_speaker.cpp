/*
 * Plays tones by moving the timeline instead of making sound: a tone waits for the one before it,
 * and its start then goes to the callback and the log.
 */
#include "backends/headless/virtual_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "machine/output_file.h"
#include "services/program_end.h"

namespace quorvel::headless {

VirtualSpeaker::VirtualSpeaker(VirtualTimeline& timeline, const std::string& logPath)
    : timeline_(timeline), logPath_(logPath) {
    if (!logPath.empty()) {
        // An existing log is emptied here, before the first tone. Without a path log_ stays -1,
        // which playTone and the destructor take as no log.
        log_ = openOutputFile(logPath, O_TRUNC, OutputWaiting::Bounded);
        if (log_ < 0)
            fail(std::strerror(errno));
    }
}

VirtualSpeaker::~VirtualSpeaker() {
    if (log_ >= 0)
        close(log_);
}

void VirtualSpeaker::fail(const std::string& reason) const {
    throw FatalError("tone log error: cannot write " + logPath_ + ": " + reason);
}

void VirtualSpeaker::playTone(std::int16_t frequency, float durationTicks) {
    // A tone of 2 ticks played at tick 10 returns at once with the clock still at 10. Another
    // played then first moves the clock to 12; one played at tick 15 starts there, as advanceTo
    // never goes back.
    timeline_.advanceTo(toneEnd_);
    toneEnd_ = timeline_.now() +
               std::llround(static_cast<double>(durationTicks) * VirtualTimeline::UnitsPerTick);
    if (onTone_)
        onTone_(timeline_.now(), frequency, durationTicks);
    if (log_ < 0)
        return;
    // Each line goes straight to the file, so the log is whole however the program ends.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%.6f %d %g\n", timeline_.secondsOfDay(),
                                     frequency, static_cast<double>(durationTicks));
    if (int failure = writeWhole(log_, std::string_view(line, static_cast<std::size_t>(length))))
        fail(outputFailureReason(failure));
}

}  // namespace quorvel::headless
