#pragma once

#include <cstdio>
#include <string>

#include "platform/headless/virtual_timeline.h"
#include "platform/speaker.h"

namespace quorvel::headless {

// Plays tones on virtual time: waiting for the previous tone moves the clock on. Each tone can be
// logged as "start-seconds frequency duration-ticks".
class VirtualSpeaker final : public Speaker {
  public:
    VirtualSpeaker(VirtualTimeline& timeline, const std::string& logPath);
    ~VirtualSpeaker() override;
    VirtualSpeaker(const VirtualSpeaker&) = delete;
    VirtualSpeaker& operator=(const VirtualSpeaker&) = delete;

    void playTone(std::int16_t frequency, float durationTicks) override;

  private:
    VirtualTimeline& timeline_;
    long long toneEnd_ = 0;
    std::FILE* log_ = nullptr;
};

}  // namespace quorvel::headless
