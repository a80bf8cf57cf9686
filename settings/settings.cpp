#include "settings/settings.h"

namespace quorvel {

void toggleRule(Settings& settings, int rule) {
    std::int16_t& off = settings.ruleOffAt(rule);
    off = off == 0 ? -1 : 0;
}

void advanceFallDelay(Settings& settings) {
    // The delays are compared exactly and each is replaced by the next, the longest by the
    // shortest; a value outside the cycle is left alone.
    for (std::size_t i = 0; i < FallDelays.size(); ++i) {
        if (settings.fallDelay == FallDelays[i]) {
            settings.fallDelay = FallDelays[(i + 1) % FallDelays.size()];
            return;
        }
    }
}

void toggleSound(Settings& settings) {
    settings.soundOff = settings.soundOff == 0.0f ? -1.0f : 0.0f;
}

}  // namespace quorvel
