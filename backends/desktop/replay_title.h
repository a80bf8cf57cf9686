#pragma once

#include <string>

#include "realtime/replay_key_source.h"

namespace quorvel::desktop {

// The window's title: "Quorvel" in play, and while a replay is watched what it is doing and the
// keys that steer it.
std::string windowTitle(const realtime::ReplayStatus& status);

// The line said on standard output when a replay starts.
std::string replayNotice();

}  // namespace quorvel::desktop
