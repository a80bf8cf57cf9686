#include "realtime/key_queue.h"

namespace quorvel::realtime {

void KeyQueue::push(std::string key, bool repeated) {
    if (repeated && keys_.size() - next_ >= RepeatLimit)
        return;
    // The keys already taken go once they are half of what is held, so a queue that is never
    // quite emptied does not grow for ever.
    if (next_ > 0 && next_ * 2 >= keys_.size()) {
        keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    keys_.push_back(std::move(key));
}

std::optional<std::string> KeyQueue::pop() {
    if (empty())
        return std::nullopt;
    std::string key = std::move(keys_[next_++]);
    if (empty()) {
        keys_.clear();
        next_ = 0;
    }
    return key;
}

}  // namespace quorvel::realtime
