#include "platform/desktop/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace quorvel::desktop {

namespace {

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

ToneSynth::ToneSynth(int sampleRate, int leadInSamples)
    : sampleRate_(sampleRate), leadInSamples_(leadInSamples), gainStep_(1000.0 / sampleRate) {}

void ToneSynth::queue(int frequency, double seconds) {
    const long long samples = std::llround(seconds * sampleRate_);
    if (samples <= 0)
        return;
    if (idle())
        leadInLeft_ = leadInSamples_;
    // A frequency the device cannot carry is heard as silence of the same length.
    const double audible = frequency > 0 && frequency < sampleRate_ / 2 ? frequency : 0.0;
    tones_.push_back(Tone{audible, samples});
}

double ToneSynth::nextSample() {
    if (leadInLeft_ > 0) {
        --leadInLeft_;
        return 0.0;
    }
    bool sounding = false;
    if (!tones_.empty()) {
        Tone& tone = tones_.front();
        if (tone.frequency > 0) {
            frequency_ = tone.frequency;
            sounding = true;
        }
        if (--tone.samples == 0)
            tones_.pop_front();
    }
    gain_ = sounding ? std::min(1.0, gain_ + gainStep_) : std::max(0.0, gain_ - gainStep_);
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

void ToneSynth::render(std::span<std::int16_t> samples) {
    for (std::int16_t& sample : samples) {
        sample = static_cast<std::int16_t>(std::lround(nextSample() * Amplitude * 32767.0));
    }
}

}  // namespace quorvel::desktop
