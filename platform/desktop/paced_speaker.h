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

    // Queues a tone to follow any tone still sounding.
    virtual void playTone(std::int16_t frequency, double seconds) = 0;
};

// The Speaker's waiting rule on the program's own timeline: a tone waits for the one before it
// to end, then starts and returns at once. The audio device only follows; its pace drifts, so it
// never decides when a tone has ended.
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
