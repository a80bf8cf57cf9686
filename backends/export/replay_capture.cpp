/*
 * Listens to a headless run through two callbacks, one before each wait of the timeline and one
 * for each tone, and passes new pictures to the films and tones to the sound files. Both are timed
 * from the moment the capture was built.
 */
#include "backends/export/replay_capture.h"

#include <algorithm>

#include "services/clock.h"
#include "services/program_end.h"

namespace quorvel::exports {

namespace {

double secondsOf(long long units) {
    return static_cast<double>(units) / headless::VirtualTimeline::UnitsPerTick * TickSeconds;
}

}  // namespace

ReplayCapture::ReplayCapture(headless::HeadlessMachine& machine, long long longestUnits)
    : machine_(machine),
      start_(machine.timeline.now()),
      longestUnits_(longestUnits),
      picture_(PageBytes, Colour{0}) {
    // Both callbacks hold this object, so it must live until the machine's last wait and tone.
    machine_.timeline.callBeforeWait([this](long long now) { waiting(now); });
    machine_.speaker.callOnTone([this](long long start, std::int16_t frequency, float ticks) {
        if (ticks <= 0)
            return;
        const PlayedTone tone{secondsOf(start - start_), frequency,
                              static_cast<double>(ticks) * TickSeconds};
        for (SoundFile* sound : sounds_)
            sound->add(tone);
    });
}

double ReplayCapture::seconds() const {
    return secondsOf(machine_.timeline.now() - start_);
}

void ReplayCapture::waiting(long long now) {
    // The time given is where a wait begins: one that starts within the limit may run past it, and
    // the next one ends the run.
    if (now - start_ > longestUnits_) {
        overran_ = true;
        throw ProgramEnd{2};
    }
    // An equal version spares the comparison of pixels; a new version may still show the same
    // ones.
    const std::uint64_t version = machine_.screen.shownVersion();
    if (anyPicture_ && version == version_)
        return;
    version_ = version;
    const std::span<const Colour, PageBytes> shown = machine_.screen.shownPixels();
    if (anyPicture_ && std::equal(shown.begin(), shown.end(), picture_.begin()))
        return;
    std::copy(shown.begin(), shown.end(), picture_.begin());
    anyPicture_ = true;
    for (GifFilm* film : films_)
        film->show(secondsOf(now - start_), lastPicture());
}

}  // namespace quorvel::exports
