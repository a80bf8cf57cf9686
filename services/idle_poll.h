#pragma once

#include <limits>
#include <string>

#include "services/platform.h"

namespace quorvel {

// Polls the keyboard as a prompt does that polls on with nothing in between until a key comes: it
// neither draws, sounds nor reads the clock meanwhile. That is a rest without end for the backend
// (see PlayNotice::noteResting), which may sleep until the key comes. The rest stands until the
// game notes another or play ends; every prompt that polls notes its own first.
inline std::string pollKeyIdly(Platform& platform) {
    if (platform.playNotice != nullptr)
        platform.playNotice->noteResting(0, std::numeric_limits<float>::infinity());
    return platform.keyboard.pollKey();
}

}  // namespace quorvel
