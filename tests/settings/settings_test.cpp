/*
 * Pins down the default settings and the functions that change them. Switches store "off" values,
 * so zero means a rule or the sound is on and any other value means it is off.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"

namespace quorvel {
namespace {

TEST(SettingsTest, DefaultsAreAllRulesOnTwoTenthsAndSoundOn) {
    Settings settings;
    for (int rule = 1; rule <= 4; ++rule)
        EXPECT_TRUE(settings.ruleApplies(rule));
    EXPECT_EQ(settings.fallDelay, 0.2f);
    EXPECT_TRUE(settings.soundOn());
}

TEST(SettingsTest, FallDelayCyclesFromTheDefaultAndWraps) {
    Settings settings;
    // Six steps lead back to the default, with 0.3 wrapping to 0.05. The comparison is exact, so a
    // delay that is off by a rounding error fails.
    const float expected[] = {0.25f, 0.3f, 0.05f, 0.1f, 0.15f, 0.2f};
    for (float next : expected) {
        advanceFallDelay(settings);
        EXPECT_EQ(settings.fallDelay, next);
    }
}

TEST(SettingsTest, TogglingTwiceRestoresEachSwitch) {
    Settings settings;
    for (int rule = 1; rule <= 4; ++rule) {
        toggleRule(settings, rule);
        EXPECT_EQ(settings.ruleOffAt(rule), -1);
        for (int other = 1; other <= 4; ++other) {
            if (other != rule) {
                EXPECT_TRUE(settings.ruleApplies(other));
            }
        }
        toggleRule(settings, rule);
        EXPECT_EQ(settings.ruleOffAt(rule), 0);
    }
    toggleSound(settings);
    EXPECT_EQ(settings.soundOff, -1.0f);
    EXPECT_FALSE(settings.soundOn());
    toggleSound(settings);
    EXPECT_TRUE(settings.soundOn());
}

TEST(SettingsTest, AnyNonZeroSwitchCountsAsOff) {
    Settings settings;
    settings.ruleOffAt(2) = 5;
    settings.soundOff = 1.0f;
    EXPECT_FALSE(settings.ruleApplies(2));
    EXPECT_FALSE(settings.soundOn());
    // Toggling has to turn any non-zero value into 0; a bitwise complement would make -6 out of 5
    // and leave the rule off.
    toggleRule(settings, 2);
    EXPECT_TRUE(settings.ruleApplies(2));
}

}  // namespace
}  // namespace quorvel
