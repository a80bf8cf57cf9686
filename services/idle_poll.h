#pragma once

#include <string>

#include "services/platform.h"

namespace quorvel {

// Polls the keyboard as a prompt does that polls on with nothing in between until a key comes,
// telling the backend so first (see PlayNotice::noteIdlePoll).
inline std::string pollKeyIdly(Platform& platform) {
    if (platform.playNotice != nullptr)
        platform.playNotice->noteIdlePoll();
    return platform.keyboard.pollKey();
}

}  // namespace quorvel
