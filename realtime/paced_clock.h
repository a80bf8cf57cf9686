#pragma once

#include "services/clock.h"

namespace quorvel::realtime {

class ProgramTimeline;
class YieldPoint;

// The time of day of the program's timeline. A reading waits for nothing, but it passes the
// YieldPoint: the falling loop reads the clock all the time, and the window answers meanwhile.
class PacedClock final : public Clock {
  public:
    PacedClock(const ProgramTimeline& timeline, YieldPoint& yield)
        : timeline_(timeline), yield_(yield) {}
    float secondsSinceMidnight() override;

  private:
    const ProgramTimeline& timeline_;
    YieldPoint& yield_;
};

}  // namespace quorvel::realtime
