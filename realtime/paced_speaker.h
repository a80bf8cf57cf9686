#pragma once

#include <cstdint>

#include "services/speaker.h"

namespace quorvel::realtime {

class ProgramTimeline;
class ToneSink;
class YieldPoint;

// The Speaker's waiting rule on the program's own timeline: a tone waits for the one before it
// to end, then starts and returns at once. The audio device only follows; its pace drifts, so it
// never decides when a tone has ended. Each tone is handed to the device before the wait, with
// the moment it is to start, so the device has it as early as can be.
class PacedSpeaker final : public Speaker {
  public:
    PacedSpeaker(ProgramTimeline& timeline, YieldPoint& yield, ToneSink* sink)
        : timeline_(timeline), yield_(yield), sink_(sink) {}

    void playTone(std::int16_t frequency, float durationTicks) override;

  private:
    ProgramTimeline& timeline_;
    YieldPoint& yield_;
    ToneSink* sink_;
    long long toneEnd_ = 0;
};

}  // namespace quorvel::realtime
