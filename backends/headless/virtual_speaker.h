#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "backends/headless/virtual_timeline.h"
#include "services/speaker.h"

namespace quorvel::headless {

// Plays tones on virtual time: waiting for the previous tone moves the clock on. Each tone can be
// logged as "start-seconds frequency duration-ticks".
class VirtualSpeaker final : public Speaker {
  public:
    // Throws FatalError when the log cannot be opened.
    VirtualSpeaker(VirtualTimeline& timeline, const std::string& logPath);
    ~VirtualSpeaker() override;
    VirtualSpeaker(const VirtualSpeaker&) = delete;
    VirtualSpeaker& operator=(const VirtualSpeaker&) = delete;

    // Throws FatalError when the log line cannot be written.
    void playTone(std::int16_t frequency, float durationTicks) override;

    // Called with each tone as it starts: its instant on the timeline, frequency and length.
    using ToneCall = std::function<void(long long start, std::int16_t frequency, float ticks)>;
    void callOnTone(ToneCall call) { onTone_ = std::move(call); }

  private:
    [[noreturn]] void fail(const std::string& reason) const;

    VirtualTimeline& timeline_;
    long long toneEnd_ = 0;
    ToneCall onTone_;
    std::string logPath_;
    int log_ = -1;
};

}  // namespace quorvel::headless
