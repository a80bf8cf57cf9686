#include "realtime/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace quorvel::realtime {

namespace {

constexpr double NanosecondsPerSecond = 1e9;

// The polyBLEP residual that rounds off a step of the wave at phase t (in periods) with a phase
// increment dt per sample.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate, long long leadInNanoseconds)
    : sampleRate_(sampleRate),
      leadInNanoseconds_(leadInNanoseconds),
      gainStep_(1000.0 / sampleRate) {}

void ToneSynth::setVolume(int percent) {
    amplitude_ = Amplitude * std::clamp(percent, 0, 100) / 100.0;
}

void ToneSynth::stop() {
    tones_.clear();
    if (sounding_) {
        sounding_ = false;
        lastToneEnd_ = position_;
    }
    runOpen_ = false;
    heldSamples_ = 0;
}

void ToneSynth::queue(int frequency, double seconds, long long startNanoseconds) {
    const long long samples = std::llround(seconds * sampleRate_);
    if (samples <= 0)
        return;
    // A frequency the device cannot carry is heard as silence of the same length.
    const double audible = frequency > 0 && frequency < sampleRate_ / 2 ? frequency : 0.0;
    tones_.push_back(Tone{audible, samples, startNanoseconds});
}

void ToneSynth::keepClock(long long nowNanoseconds, std::size_t count) {
    const double expected =
        originNanoseconds_ + static_cast<double>(position_) * NanosecondsPerSecond / sampleRate_;
    const double drift = static_cast<double>(nowNanoseconds) - expected;
    const double buffer = static_cast<double>(count) * NanosecondsPerSecond / sampleRate_;
    // Devices ask early and late by up to a buffer or two; beyond that the stream was stopped
    // (a stall, a device that started over) and its clock is set again from now.
    if (!clockSet_ || std::abs(drift) > 3 * buffer + 5e6) {
        originNanoseconds_ += drift;
        clockSet_ = true;
    } else {
        originNanoseconds_ += drift / 32;
    }
}

long long ToneSynth::sampleAt(long long nanoseconds) const {
    const double since = static_cast<double>(nanoseconds + leadInNanoseconds_) - originNanoseconds_;
    return std::llround(since * sampleRate_ / NanosecondsPerSecond);
}

void ToneSynth::startDueTone() {
    if (sounding_ || tones_.empty())
        return;
    const Tone& tone = tones_.front();
    long long start = std::max(sampleAt(tone.startNanoseconds), position_);
    // A tone meant to follow the last one directly (rounding puts it a few samples off), or one
    // that comes while the last note is held, joins on without a gap.
    const long long joinSamples = sampleRate_ / 500;
    if (lastToneEnd_ >= 0 && (start - lastToneEnd_ <= joinSamples || heldSamples_ > 0))
        start = position_;
    if (start > position_)
        return;
    sounding_ = true;
    toneLeft_ = tone.samples;
    audible_ = tone.frequency > 0;
    if (audible_)
        frequency_ = tone.frequency;
    heldSamples_ = 0;
    tones_.pop_front();
}

double ToneSynth::nextSample() {
    startDueTone();
    bool loud = false;
    if (sounding_) {
        loud = audible_;
        if (--toneLeft_ == 0) {
            sounding_ = false;
            lastToneEnd_ = position_ + 1;
        }
    } else if (runOpen_ && tones_.empty() && audible_ && lastToneEnd_ == position_ - heldSamples_ &&
               heldSamples_ < std::llround(HoldLimitSeconds * sampleRate_)) {
        ++heldSamples_;
        loud = true;
    } else {
        heldSamples_ = 0;
    }
    ++position_;
    gain_ = loud ? std::min(1.0, gain_ + gainStep_) : std::max(0.0, gain_ - gainStep_);
    if (gain_ == 0.0 || frequency_ == 0.0)
        return 0.0;
    const double dt = frequency_ / sampleRate_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += polyBlep(phase_, dt);
    value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    phase_ += dt;
    if (phase_ >= 1.0)
        phase_ -= 1.0;
    return value * gain_;
}

bool ToneSynth::silentThrough(std::size_t count) const {
    if (sounding_ || gain_ != 0.0 || heldSamples_ > 0)
        return false;
    if (tones_.empty())
        return true;
    const long long start = sampleAt(tones_.front().startNanoseconds);
    const long long joinSamples = sampleRate_ / 500;
    return lastToneEnd_ < 0 || start - lastToneEnd_ > joinSamples
               ? start >= position_ + static_cast<long long>(count)
               : false;
}

void ToneSynth::render(std::span<std::int16_t> samples, long long nowNanoseconds) {
    keepClock(nowNanoseconds, samples.size());
    // Between the ticks of a game most buffers are silence; they need no wave.
    if (silentThrough(samples.size())) {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        position_ += static_cast<long long>(samples.size());
        return;
    }
    for (std::int16_t& sample : samples)
        sample = static_cast<std::int16_t>(std::lround(nextSample() * amplitude_ * 32767.0));
}

}  // namespace quorvel::realtime
