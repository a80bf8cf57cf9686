#pragma once

#include <optional>
#include <string>

namespace quorvel {

enum class KeyWait { Block, Poll };

// Where key presses come from: the one keyboard queue of a backend. Each key is one character,
// or NUL followed by the scan code for an extended key.
class KeySource {
  public:
    virtual ~KeySource() = default;

    // The next key of the queue. With KeyWait::Block it waits for a key press; with KeyWait::Poll
    // it returns nullopt at once when the queue is empty.
    virtual std::optional<std::string> takeKey(KeyWait wait) = 0;
};

}  // namespace quorvel
