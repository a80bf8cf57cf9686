#include "backends/desktop/device_feed.h"

#include <algorithm>
#include <cmath>

namespace quorvel::desktop {

namespace {

constexpr long long NanosecondsPerSecond = 1'000'000'000;
// No sound server fills this much ahead; a device asking this often without a pause starts its
// stream anyway, so that no pattern of asking keeps it silent.
constexpr int MostRushBuffers = 16;

}  // namespace

void DeviceFeed::restart() {
    starting_ = true;
    rushed_ = 0;
}

void DeviceFeed::noteTone(long long startNanoseconds) {
    if (!starting_ || (toneWaiting_ && firstToneStart_ <= startNanoseconds))
        return;
    toneWaiting_ = true;
    firstToneStart_ = startNanoseconds;
}

void DeviceFeed::fill(std::span<std::int16_t> samples, long long nowNanoseconds) {
    if (starting_) {
        const long long buffer =
            static_cast<long long>(samples.size()) * NanosecondsPerSecond / synth_.sampleRate();
        const bool paced = rushed_ > 0 && (nowNanoseconds - lastAsked_ >= buffer / 2 ||
                                           rushed_ >= MostRushBuffers);
        ++rushed_;
        lastAsked_ = nowNanoseconds;
        if (!paced) {
            std::fill(samples.begin(), samples.end(), std::int16_t{0});
            return;
        }
        starting_ = false;
        const bool toneWaiting = toneWaiting_;
        toneWaiting_ = false;
        lagNanoseconds_ = toneWaiting
                              ? static_cast<double>(std::clamp(
                                    nowNanoseconds - (firstToneStart_ + synth_.leadInNanoseconds()),
                                    0LL, synth_.leadInNanoseconds()))
                              : 0.0;
        // A device closed only moments ago would otherwise be taken up where it left off and
        // smoothed towards the new pace.
        synth_.restartClock();
    } else {
        const double buffer =
            static_cast<double>(samples.size()) * NanosecondsPerSecond / synth_.sampleRate();
        lagNanoseconds_ = std::max(0.0, lagNanoseconds_ - buffer * MaxSlew);
    }
    synth_.render(samples, nowNanoseconds - std::llround(lagNanoseconds_));
}

}  // namespace quorvel::desktop
