#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

// Seconds a falling block waits in each row until the player chooses otherwise.
inline constexpr float DefaultFallDelay = 0.2f;

// The choices that shape a game. Switches are off flags: 0 means on, anything else off.
struct Settings {
    // Indexed 1 to 4 through ruleOffAt; element 0 of the array is rule 1.
    std::array<std::int16_t, 4> ruleOff{0, 0, 0, 0};
    float fallDelay = DefaultFallDelay;
    float soundOff = 0.0f;

    std::int16_t& ruleOffAt(int rule) { return ruleOff[rule - 1]; }
    std::int16_t ruleOffAt(int rule) const { return ruleOff[rule - 1]; }
    bool ruleApplies(int rule) const { return ruleOffAt(rule) == 0; }
    bool soundOn() const { return soundOff == 0.0f; }
};

// The six delays of the cycle, shortest first.
inline constexpr std::array<float, 6> FallDelays{0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};

void toggleRule(Settings& settings, int rule);
void advanceFallDelay(Settings& settings);
void toggleSound(Settings& settings);

}  // namespace quorvel
