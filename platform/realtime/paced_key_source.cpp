/*
 * Serves key reads from the queue: a blocking read brings logical time up to real time, a poll
 * finding no key spends the time to the next tick.
 */
#include "platform/realtime/paced_key_source.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/realtime/key_log.h"
#include "platform/realtime/key_queue.h"
#include "platform/realtime/play_state.h"
#include "platform/realtime/program_timeline.h"
#include "platform/realtime/yield_point.h"

namespace quorvel::realtime {

std::optional<std::string> PacedKeySource::takeQueued() {
    std::optional<std::string> key = queue_.pop();
    if (key && recorder_ != nullptr)
        recorder_->keyTaken(*key);
    return key;
}

void PacedKeySource::passTimeTo(long long units) {
    // Logged before advancing, while the old logical time still gives the difference.
    if (recorder_ != nullptr)
        recorder_->timePassed(units - timeline_.logical());
    timeline_.advanceTo(units);
}

std::optional<std::string> PacedKeySource::takeKey(KeyWait wait) {
    if (onKeyboardRead_)
        onKeyboardRead_();
    yield_.pass();
    if (wait == KeyWait::Block) {
        yield_.wait(std::nullopt, true);
        // Keeps logical time from going back when real time is behind it.
        passTimeTo(std::max(timeline_.real(), timeline_.logical()));
        return takeQueued();
    }
    // Not marked repeated, so waiting keys cannot make the queue drop it; they still come out
    // first.
    if (play_.takeDuePause())
        queue_.push(std::string(keys::EscapeKey), false);
    if (std::optional<std::string> key = takeQueued())
        return key;
    timeline_.forgiveStall();
    const long long tick = timeline_.nextTick();
    yield_.wait(tick, true);
    if (std::optional<std::string> key = takeQueued())
        return key;
    passTimeTo(tick);
    return std::nullopt;
}

}  // namespace quorvel::realtime
