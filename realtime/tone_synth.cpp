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
    tones_.push_back(
        Tone{audible, samples, startNanoseconds, startNanoseconds + std::llround(seconds * 1e9)});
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
    const bool joins =
        lastToneEnd_ >= 0 && (start - lastToneEnd_ <= JoinSamples(sampleRate_) || heldSamples_ > 0);
    if (joins)
        start = position_;
    if (start > position_)
        return;
    // The wave runs on as if the last run's end had not been cut to its time, so the tones after
    // it keep the phase they start on.
    for (; phaseOwed_ > 0; --phaseOwed_)
        advancePhase();
    sounding_ = true;
    toneLeft_ = tone.samples;
    // A run is timed from its first tone, or from the tone that ends a held note: the stream's
    // clock may be set afresh during a run, and a held note has put the rest of it late.
    joined_ = joins;
    if (!joins || heldSamples_ > 0) {
        anchorSample_ = position_;
        anchorNanoseconds_ = tone.startNanoseconds;
    }
    endSample_ =
        anchorSample_ + std::llround(static_cast<double>(tone.endNanoseconds - anchorNanoseconds_) *
                                     sampleRate_ / NanosecondsPerSecond);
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
        --toneLeft_;
        // Each tone is a whole number of samples, so a run of tones that join on drifts from the
        // game's time by up to half a sample a tone (a sweep's 81 tones by more than half a
        // millisecond). Within the run that is not heard, but its end is: the run's last tone
        // ends at the sample of its own end, as a tone on its own does, and fades after it.
        const long long next = position_ + 1;
        if (joined_ && !nextJoinsAt(next + toneLeft_)) {
            if (next >= endSample_) {
                phaseOwed_ = toneLeft_;
                toneLeft_ = 0;
            } else if (toneLeft_ == 0)
                toneLeft_ = endSample_ - next;
        }
        if (toneLeft_ == 0) {
            sounding_ = false;
            lastToneEnd_ = next;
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
    advancePhase();
    return value * gain_;
}

void ToneSynth::advancePhase() {
    phase_ += frequency_ / sampleRate_;
    if (phase_ >= 1.0)
        phase_ -= 1.0;
}

bool ToneSynth::nextJoinsAt(long long end) const {
    return !tones_.empty() &&
           sampleAt(tones_.front().startNanoseconds) - end <= JoinSamples(sampleRate_);
}

long long ToneSynth::silentSamples(long long count) const {
    if (sounding_ || gain_ != 0.0 || heldSamples_ > 0)
        return 0;
    if (tones_.empty()) {
        // A note just ended may still be held.
        const bool mayHold = runOpen_ && audible_ && lastToneEnd_ == position_;
        return mayHold ? 0 : count;
    }
    if (lastToneEnd_ >= 0 && nextJoinsAt(lastToneEnd_))
        return 0;
    const long long start = sampleAt(tones_.front().startNanoseconds);
    return std::clamp(start - position_, 0LL, count);
}

void ToneSynth::render(std::span<std::int16_t> samples, long long nowNanoseconds) {
    keepClock(nowNanoseconds, samples.size());
    // Between the ticks of a game most samples are silence; they need no wave. A silent stretch
    // is written at once up to where the next tone may start.
    const auto count = static_cast<long long>(samples.size());
    for (long long i = 0; i < count;) {
        const long long quiet = silentSamples(count - i);
        std::fill_n(samples.begin() + i, quiet, std::int16_t{0});
        position_ += quiet;
        i += quiet;
        if (i < count)
            samples[static_cast<std::size_t>(i++)] =
                static_cast<std::int16_t>(std::lround(nextSample() * amplitude_ * 32767.0));
    }
}

}  // namespace quorvel::realtime
