#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::realtime {

// The type-ahead queue that key presses join. A held key's repeats stop joining once it holds as
// many keys as the PC keyboard buffer did, so a key held during a long sweep does not run on for
// seconds afterwards; real presses always join.
class KeyQueue {
  public:
    static constexpr std::size_t RepeatLimit = 15;

    void push(std::string key, bool repeated);
    std::optional<std::string> pop();
    bool empty() const { return next_ == keys_.size(); }

  private:
    // The keys not yet taken are keys_[next_] on; a vector rather than a deque, whose code the
    // page would carry for this queue alone.
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
};

}  // namespace quorvel::realtime
