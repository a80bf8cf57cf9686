/*
 * Hands queued keys to the program while moving its logical time along with real time. A poll that
 * finds no key lasts until the next tick, and a blocking read lasts until a key is there. Keys
 * taken and time passed are also reported to the recorder when there is one.
 */
#include "platform/desktop/paced_key_source.h"

#include <algorithm>

#include "platform/desktop/program_timeline.h"
#include "platform/desktop/session_recorder.h"

namespace quorvel::desktop {

// The limit holds back repeats alone; a fresh press is queued however long the queue is.
void KeyQueue::push(std::string key, bool repeated) {
    if (repeated && keys_.size() >= RepeatLimit)
        return;
    keys_.push_back(std::move(key));
}

std::optional<std::string> KeyQueue::pop() {
    if (keys_.empty())
        return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

std::optional<std::string> PacedKeySource::takeQueued() {
    std::optional<std::string> key = queue_.pop();
    if (key && recorder_ != nullptr)
        recorder_->keyTaken(*key);
    return key;
}

void PacedKeySource::passTimeTo(long long units) {
    // Told before advanceTo, since the span is measured from the old logical time: going from 100
    // to 130 records 30.
    if (recorder_ != nullptr)
        recorder_->timePassed(units - timeline_.logical());
    timeline_.advanceTo(units);
}

std::optional<std::string> PacedKeySource::takeKey(KeyWait wait) {
    if (onKeyboardRead_)
        onKeyboardRead_();
    // A poll counts as play if the clock was read since the previous key read and, where a screen
    // is known, the shown page has not changed since then.
    const bool inPlay = wait == KeyWait::Poll && clockRead_ &&
                        (screen_ == nullptr || screen_->shownVersion() == shownAtClockRead_);
    clockRead_ = false;
    events_.handlePendingEvents();
    if (inPlay && queue_.takePauseWanted())
        queue_.push(std::string(1, '\x1b'), false);
    if (wait == KeyWait::Block) {
        while (queue_.empty())
            events_.waitForEvents(std::nullopt);
        // The maximum keeps logical time from running backwards when it is already ahead of real
        // time.
        passTimeTo(std::max(timeline_.real(), timeline_.logical()));
        return takeQueued();
    }
    if (std::optional<std::string> key = takeQueued())
        return key;
    timeline_.forgiveStall();
    const long long tick = timeline_.nextTick();
    for (;;) {
        // Worked out again each round, as a wait may end early with an event that brings no key.
        const long long remaining = timeline_.nanosecondsUntil(tick);
        if (remaining <= 0) {
            passTimeTo(tick);
            return std::nullopt;
        }
        events_.waitForEvents(remaining);
        if (std::optional<std::string> key = takeQueued())
            return key;
    }
}

// Waits without moving logical time, unlike takeKey.
void PacedKeySource::waitUntil(long long units) {
    events_.handlePendingEvents();
    timeline_.forgiveStall();
    for (;;) {
        const long long remaining = timeline_.nanosecondsUntil(units);
        if (remaining <= 0)
            return;
        events_.waitForEvents(remaining);
    }
}

}  // namespace quorvel::desktop
