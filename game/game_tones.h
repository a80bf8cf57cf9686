#pragma once

namespace quorvel {

class Speaker;

// The callers play these only while sound is on.
// The tick of one row of fall: 150 Hz for half a clock tick.
void fallTick(Speaker& speaker);
// 81 short tones rising from 150 to 950 Hz; each waits for the one before, so the sweep holds
// the game for about 80 tenths of a tick.
void eliminationSweep(Speaker& speaker);

}  // namespace quorvel
