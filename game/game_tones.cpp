/*
 * Sounds a fall as one fixed tone and an elimination as a loop that includes both end frequencies.
 */
#include "game/game_tones.h"

#include <cstdint>

#include "services/speaker.h"

namespace quorvel {

void fallTick(Speaker& speaker) {
    speaker.playTone(150, 0.5f);
}

void eliminationSweep(Speaker& speaker) {
    for (int frequency = 150; frequency <= 950; frequency += 10)
        speaker.playTone(static_cast<std::int16_t>(frequency), 0.1f);
}

}  // namespace quorvel
