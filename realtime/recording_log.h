#pragma once

#include <string>

#include "realtime/key_log.h"
#include "recording/recording.h"

namespace quorvel::realtime {

// Keeps a session in memory as a Recording while it is played, so that it can be shared or saved
// at any moment. The time since the last key is its own last step, a wait alone, so a recording
// taken while a block falls replays to the very tick it was taken at.
class RecordingLog final : public KeyLog {
  public:
    explicit RecordingLog(long long startTick) { restart(startTick); }

    // Forgets the session so far: a new one starts at the tick.
    void restart(long long startTick);

    void timePassed(long long units) override;
    void keyTaken(const std::string& key) override;

    // The session so far.
    recording::Recording recording() const;
    // The last key taken, or an empty string before the first.
    std::string lastKey() const;
    // Whether the session has gone on past what a recording may hold. Its keys are no longer
    // kept from then on, so a stray page left running for days never fills the memory; sharing
    // it is refused, as any recording over the limits is.
    bool overflowed() const { return overflowed_; }

  private:
    bool keepStep(recording::Step step);

    recording::Recording recording_;
    long long pendingUnits_ = 0;
    long long totalUnits_ = 0;
    bool overflowed_ = false;
};

}  // namespace quorvel::realtime
