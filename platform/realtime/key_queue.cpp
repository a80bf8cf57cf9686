/*
 * Hands keys out in arrival order without ever blocking: an empty queue gives nothing, and a
 * repeat finding 15 keys is dropped.
 */
#include "platform/realtime/key_queue.h"

namespace quorvel::realtime {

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

}  // namespace quorvel::realtime
