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
// moment, which is where the device's pace puts it for good: every tone keeps its spacing from
// the first, and the first sounds where the later ones do, after the server's own buffer.
class DeviceFeed {
  public:
    explicit DeviceFeed(ToneSynth& synth) : synth_(synth) {}

    // The device has just been opened; its first callbacks are still to come.
    void restart();
    // Fills one buffer the device asked for at the moment given.
    void fill(std::span<std::int16_t> samples, long long nowNanoseconds);

  private:
    ToneSynth& synth_;
    bool starting_ = true;
    // The buffers asked for since the device opened, while the stream has not started.
    int rushed_ = 0;
    long long lastAsked_ = 0;
};

}  // namespace quorvel::desktop
