#pragma once

#include <optional>

#include "services/key_source.h"
#include "services/keyboard.h"

namespace quorvel {

// The Keyboard over a backend's key queue: waitKey splits an extended key over two calls by
// holding back its scan code, which pollKey never sees.
class QueuedKeyboard final : public Keyboard {
  public:
    explicit QueuedKeyboard(KeySource& source) : source_(source) {}

    std::string waitKey() override;
    std::string pollKey() override;

  private:
    KeySource& source_;
    std::optional<char> heldBack_;
};

}  // namespace quorvel
