#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace quorvel::desktop {

// Renders queued tones as a PC-speaker square wave. Tones follow one another without a gap, and
// the wave's phase runs on from one tone into the next, so a sweep sounds as one rising glide
// without clicks. The edges are band-limited (polyBLEP) so high tones do not alias, and a run of
// tones fades in and out over a millisecond.
class ToneSynth {
  public:
    // The lead-in is the silence put before a run of tones that starts from quiet: it lets the
    // game queue each next tone of a run before the device needs it.
    ToneSynth(int sampleRate, int leadInSamples);

    void queue(int frequency, double seconds);
    void render(std::span<std::int16_t> samples);
    bool idle() const { return tones_.empty() && gain_ == 0.0; }

    static constexpr double Amplitude = 0.2;

  private:
    struct Tone {
        double frequency;
        long long samples;
    };
    double nextSample();

    int sampleRate_;
    int leadInSamples_;
    std::deque<Tone> tones_;
    long long leadInLeft_ = 0;
    double phase_ = 0.0;
    double frequency_ = 0.0;
    double gain_ = 0.0;
    double gainStep_;
};

}  // namespace quorvel::desktop
