#include "platform/desktop/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quorvel::desktop {
namespace {

constexpr int Rate = 48000;

std::vector<std::int16_t> render(ToneSynth& synth, std::size_t count) {
    std::vector<std::int16_t> samples(count);
    synth.render(samples);
    return samples;
}

TEST(ToneSynth, TonesFollowOnWithTheirPhaseCarriedAcross) {
    // Two tones back to back sound exactly like one tone of their joint length: no gap, no jump.
    ToneSynth split(Rate, 100);
    split.queue(440, 0.01);
    split.queue(440, 0.02);
    ToneSynth whole(Rate, 100);
    whole.queue(440, 0.03);
    EXPECT_EQ(render(split, 2000), render(whole, 2000));
}

TEST(ToneSynth, ARunStartsAfterTheLeadInFadesInAndEndsInSilence) {
    ToneSynth synth(Rate, 300);
    synth.queue(150, 0.02);  // 960 samples
    const std::vector<std::int16_t> samples = render(synth, 3000);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 300, [](auto s) { return s == 0; }));
    // A millisecond of fade-in: the first samples are quiet, then the wave is at full volume.
    const int peak = 32767 * ToneSynth::Amplitude;
    for (int i = 300; i < 304; ++i)
        EXPECT_LT(std::abs(samples[i]), peak / 10) << i;
    EXPECT_NEAR(std::abs(samples[600]), peak, peak / 50);
    EXPECT_TRUE(std::all_of(samples.begin() + 1400, samples.end(), [](auto s) { return s == 0; }));
    EXPECT_TRUE(synth.idle());
}

TEST(ToneSynth, ASweepSoundsWithoutAGapBetweenItsTones) {
    ToneSynth synth(Rate, 0);
    const double toneSeconds = 0.1 * 65536.0 / 1193182.0;
    for (int frequency = 150; frequency <= 950; frequency += 10)
        synth.queue(frequency, toneSeconds);
    const std::size_t sweepSamples = static_cast<std::size_t>(81 * toneSeconds * Rate);
    const std::vector<std::int16_t> samples = render(synth, sweepSamples);
    // Even at 950 Hz a half period lasts 25 samples and an edge two; a quiet stretch of five
    // samples after the fade-in could only be a gap.
    const int peak = 32767 * ToneSynth::Amplitude;
    int quietRun = 0;
    for (std::size_t i = 100; i < samples.size(); ++i) {
        quietRun = std::abs(samples[i]) < peak / 2 ? quietRun + 1 : 0;
        ASSERT_LT(quietRun, 5) << "a gap at sample " << i;
        ASSERT_LE(std::abs(samples[i]), peak * 1.3) << i;
    }
}

TEST(ToneSynth, AFrequencyTheDeviceCannotCarryIsSilentForItsLength) {
    ToneSynth synth(Rate, 0);
    synth.queue(0, 0.01);
    synth.queue(30000, 0.01);
    const std::vector<std::int16_t> samples = render(synth, 1000);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](auto s) { return s == 0; }));
    EXPECT_TRUE(synth.idle());
}

}  // namespace
}  // namespace quorvel::desktop
