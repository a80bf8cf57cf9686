#pragma once

#include <cstddef>
#include <string>

#include "realtime/replay_key_source.h"

namespace quorvel::desktop {

// The window's title: "Quorvel" in play, and while a replay is watched what it is doing, first,
// and the key for the next step. Every title fits the title bar of a 640-pixel window.
std::string windowTitle(const realtime::ReplayStatus& status);

// The most characters a window title may have to fit the title bar of a 640-pixel window: about
// 40 in a usual 10- or 11-point title font, once the bar's buttons and icon have their room.
inline constexpr std::size_t LongestWindowTitle = 40;

// What the replay is doing, said in the border around the picture on the full screen, where there
// is no title; empty once the player has taken over.
std::string fullScreenCaption(const realtime::ReplayStatus& status);

// The line said on standard output when a replay starts.
std::string replayNotice();

}  // namespace quorvel::desktop
