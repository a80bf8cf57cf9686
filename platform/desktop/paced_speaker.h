#pragma once

#include <cstdint>

#include "platform/speaker.h"

namespace quorvel::desktop {

class PacedKeySource;
class ProgramTimeline;

// Where tones are heard: an audio device, or nothing at all.
class ToneSink {
  public:
    virtual ~ToneSink() = default;

    // Queues a tone meant to start at the steady-clock instant.
    virtual void playTone(std::int16_t frequency, double seconds, long long startNanoseconds) = 0;
    // The game has gone back to its keyboard: the run of tones it was making is complete.
    virtual void runEnded() {}
};

// The Speaker's waiting rule on the program's own timeline: a tone waits for the one before it
// to end, then starts and returns at once. The audio device only follows; its pace drifts, so it
// never decides when a tone has ended. Each tone is handed to the device before the wait, with
// the moment it is to start, so the device has it as early as can be.
class PacedSpeaker final : public Speaker {
  public:
    PacedSpeaker(ProgramTimeline& timeline, PacedKeySource& waits, ToneSink* sink)
        : timeline_(timeline), waits_(waits), sink_(sink) {}

    void playTone(std::int16_t frequency, float durationTicks) override;

  private:
    ProgramTimeline& timeline_;
    PacedKeySource& waits_;
    ToneSink* sink_;
    long long toneEnd_ = 0;
};

}  // namespace quorvel::desktop
