#include "game/game_tones.h"

#include "app/program.h"

namespace quorvel {

void fallTick(Program& program) {
    program.platform.speaker.playTone(150, 0.5f);
}

void eliminationSweep(Program& program) {
    for (int frequency = 150; frequency <= 950; frequency += 10)
        program.platform.speaker.playTone(static_cast<std::int16_t>(frequency), 0.1f);
}

}  // namespace quorvel
