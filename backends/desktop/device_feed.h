#pragma once

#include <cstdint>
#include <span>

#include "backends/desktop/tone_synth.h"

namespace quorvel::desktop {

// What the sound device's callback does: hands it the synth's samples, with the moment it asked
// for them, which sets the synth's clock.
//
// A device opened into a sound server's empty buffer first asks for several buffers back to
// back, faster than they play, and only then at the pace it plays them. Taken for the stream's
// clock, that rush puts the stream's start too early, and the synth's smoothing then moves the
// next tones later by a few milliseconds each, stretching the first gaps. So the synth's stream
// starts only with the first buffer asked for at least half a buffer after the one before; the
// buffers of the rush before it are silence. The synth's clock is then set afresh from that
// moment, which is where the device's pace puts it for good.
//
// Should opening have taken so long that the tone which opened the device would start late, the
// clock is held back for it, by at most a lead-in, and lets go of that lag only slowly, at most
// MaxSlew of each buffer: the first tone then sounds a little later, but every tone keeps its
// spacing from the one before to within a tenth of a millisecond.
class DeviceFeed {
  public:
    explicit DeviceFeed(ToneSynth& synth) : synth_(synth) {}

    // The device is closed, or has just been opened: its next callbacks are a new start. Tones
    // queued from now on until the stream starts are waited for.
    void restart();
    // A tone was queued to start at the instant given.
    void noteTone(long long startNanoseconds);
    // Fills one buffer the device asked for at the moment given.
    void fill(std::span<std::int16_t> samples, long long nowNanoseconds);

    static constexpr double MaxSlew = 0.0004;

  private:
    ToneSynth& synth_;
    bool starting_ = true;
    // The buffers asked for since the device opened, while the stream has not started.
    int rushed_ = 0;
    long long lastAsked_ = 0;
    // The earliest start of the tones queued while the stream has not started, if any.
    bool toneWaiting_ = false;
    long long firstToneStart_ = 0;
    // How far the stream's clock is held behind the device's moments.
    double lagNanoseconds_ = 0.0;
};

}  // namespace quorvel::desktop
