#include "settings/settings.h"

namespace quorvel {

void toggleRule(Settings& settings, int rule) {
    std::int16_t& off = settings.ruleOffAt(rule);
    off = off == 0 ? -1 : 0;
}

void advanceFallDelay(Settings& settings) {
    // The delays are compared exactly, longest first, and each is replaced by its successor; a
    // value outside the cycle is left alone.
    constexpr std::array<float, 6> from{0.3f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
    constexpr std::array<float, 6> to{0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (settings.fallDelay == from[i]) {
            settings.fallDelay = to[i];
            return;
        }
    }
}

void toggleSound(Settings& settings) {
    settings.soundOff = settings.soundOff == 0.0f ? -1.0f : 0.0f;
}

}  // namespace quorvel
