#pragma once

#include <cstdint>
#include <span>

#include "backends/desktop/tone_synth.h"

namespace quorvel::desktop {

// What the sound device's callback does: hands it the synth's samples, with the moment it asked
// for them, which sets the synth's clock.
class DeviceFeed {
  public:
    explicit DeviceFeed(ToneSynth& synth) : synth_(synth) {}

    // The device has just been opened; its first callbacks are still to come.
    void restart();
    // Fills one buffer the device asked for at the moment given.
    void fill(std::span<std::int16_t> samples, long long nowNanoseconds);

  private:
    ToneSynth& synth_;
};

}  // namespace quorvel::desktop
