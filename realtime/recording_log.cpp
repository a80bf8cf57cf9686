#include "realtime/recording_log.h"

#include <utility>

namespace quorvel::realtime {

void RecordingLog::restart(long long startTick) {
    recording_ = recording::Recording{startTick, {}};
    pendingUnits_ = 0;
    totalUnits_ = 0;
    overflowed_ = false;
}

void RecordingLog::timePassed(long long units) {
    if (overflowed_ || units <= 0)
        return;
    totalUnits_ += units;
    if (totalUnits_ > recording::LongestUnits) {
        overflowed_ = true;
        return;
    }
    // A step's wait must fit one line of a script, so a long idle spell becomes several steps
    // that are only waits. They are split where a read ended: a replay then counts each down to
    // exactly zero, as it would have counted down the whole.
    while (pendingUnits_ + units > recording::LongestStepUnits) {
        if (pendingUnits_ == 0) {
            pendingUnits_ = recording::LongestStepUnits;
            units -= recording::LongestStepUnits;
        }
        if (!keepStep(recording::Step{pendingUnits_, {}}))
            return;
        pendingUnits_ = 0;
    }
    pendingUnits_ += units;
}

void RecordingLog::keyTaken(const std::string& key) {
    if (!overflowed_ && keepStep(recording::Step{pendingUnits_, key}))
        pendingUnits_ = 0;
}

bool RecordingLog::keepStep(recording::Step step) {
    // One step is left free for the wait after the last key.
    if (recording_.steps.size() + 1 >= recording::MostSteps) {
        overflowed_ = true;
        return false;
    }
    recording_.steps.push_back(std::move(step));
    return true;
}

recording::Recording RecordingLog::recording() const {
    recording::Recording copy = recording_;
    if (pendingUnits_ > 0)
        copy.steps.push_back(recording::Step{pendingUnits_, {}});
    return copy;
}

std::string RecordingLog::lastKey() const {
    return recording_.steps.empty() ? std::string() : recording_.steps.back().key;
}

}  // namespace quorvel::realtime
