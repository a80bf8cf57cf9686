#pragma once

#include <cstdint>

namespace quorvel {

class Speaker {
  public:
    virtual ~Speaker() = default;

    // Waits for the tone before it to end, then starts this one and returns at once.
    // The duration counts clock ticks.
    virtual void playTone(std::int16_t frequency, float durationTicks) = 0;
};

}  // namespace quorvel
