#pragma once

#include <cstdint>

namespace quorvel::realtime {

// Where tones are heard: an audio device, the page's Web Audio, or nothing at all.
class ToneSink {
  public:
    virtual ~ToneSink() = default;

    // Queues a tone meant to start at the steady-clock instant.
    virtual void playTone(std::int16_t frequency, double seconds, long long startNanoseconds) = 0;
    // The game has gone back to its keyboard: the run of tones it was making is complete.
    virtual void runEnded() {}
};

}  // namespace quorvel::realtime
