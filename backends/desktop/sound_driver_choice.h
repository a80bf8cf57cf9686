#pragma once

#include <sys/types.h>

#include <string>

namespace quorvel::desktop {

// The SDL sound driver to try before SDL's own order, or "" to keep that order.
//
// SDL 2.26 tries its PulseAudio driver first. Where the PulseAudio server is PipeWire's own
// service (pipewire-pulse, as on Debian 12's GNOME), that route holds a step's sound back some
// 15 ms longer than SDL's PipeWire driver and wakes more often; where a real PulseAudio server
// runs, PipeWire may have no sound card at all. So the PipeWire driver is chosen when a process of
// this user named pipewire-pulse runs and none named pulseaudio does. `processes` is /proc, or a
// folder laid out like it.
std::string preferredSoundDriver(const std::string& processes, uid_t user);

}  // namespace quorvel::desktop
