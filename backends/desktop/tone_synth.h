#pragma once

// The window's sound is rendered by the real-time layer's synth, which the export of a replay
// shares so that its sound file holds exactly what the window plays.
#include "realtime/tone_synth.h"

namespace quorvel::desktop {

using realtime::ToneSynth;

}  // namespace quorvel::desktop
