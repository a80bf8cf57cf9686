#include "machine/queued_keyboard.h"

namespace quorvel {

std::string QueuedKeyboard::waitKey() {
    if (heldBack_) {
        std::string key(1, *heldBack_);
        heldBack_.reset();
        return key;
    }
    std::string key = source_.takeKey(KeyWait::Block).value_or(std::string());
    if (key.size() == 2 && key[0] == '\0') {
        heldBack_ = key[1];
        key.resize(1);
    }
    return key;
}

std::string QueuedKeyboard::pollKey() {
    // Keys are one or two characters: a fresh copy builds them in place, cheaper than moving.
    const std::optional<std::string> key = source_.takeKey(KeyWait::Poll);
    return key ? std::string(key->data(), key->size()) : std::string();
}

}  // namespace quorvel
