#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace quorvel::realtime {

// The type-ahead queue that key presses join. A held key's repeats stop joining once it holds as
// many keys as the PC keyboard buffer did, so a key held during a long sweep does not run on for
// seconds afterwards; real presses always join.
class KeyQueue {
  public:
    static constexpr std::size_t RepeatLimit = 15;

    void push(std::string key, bool repeated);
    std::optional<std::string> pop();
    bool empty() const { return keys_.empty(); }

  private:
    std::deque<std::string> keys_;
};

}  // namespace quorvel::realtime
