#include "backends/desktop/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace quorvel::desktop {
namespace {

constexpr int Rate = 48000;
constexpr long long Millisecond = 1'000'000;
constexpr int BufferSamples = 512;
constexpr long long BufferNanoseconds = 1'000'000'000LL * BufferSamples / Rate;
constexpr long long LeadIn = 2 * BufferNanoseconds + 5 * Millisecond;
constexpr double TickSeconds = 65536.0 / 1193182.0;
const int Peak = static_cast<int>(32767 * ToneSynth::Amplitude);

// A sound device asking for a buffer at its own steady pace, and the game's calls, both on one
// simulated clock and carried out in time order. Each buffer's rendering moment is kept, to tell
// when a sample reached the device.
class Playback {
  public:
    explicit Playback(int volume = 100) { synth.setVolume(volume); }

    // The game's call at the moment.
    void at(long long when, std::function<void(ToneSynth&)> call) {
        calls_.emplace(when, std::move(call));
    }
    // The device's next request comes this much later than its pace would have it.
    void delayDeviceAt(long long when, long long delay) { delays_[when] = delay; }

    void runUntil(long long end) {
        long long request = 0;
        while (request < end) {
            for (auto it = delays_.begin(); it != delays_.end();) {
                if (it->first > request)
                    break;
                request += it->second;
                it = delays_.erase(it);
            }
            while (!calls_.empty() && calls_.begin()->first <= request) {
                calls_.begin()->second(synth);
                calls_.erase(calls_.begin());
            }
            std::vector<std::int16_t> buffer(BufferSamples);
            synth.render(buffer, request);
            stream.insert(stream.end(), buffer.begin(), buffer.end());
            renderedAt.insert(renderedAt.end(), BufferSamples, request);
            request += BufferNanoseconds;
        }
    }

    ToneSynth synth{Rate, LeadIn};
    std::vector<std::int16_t> stream;
    std::vector<long long> renderedAt;

  private:
    std::multimap<long long, std::function<void(ToneSynth&)>> calls_;
    std::map<long long, long long> delays_;
};

bool loud(std::int16_t sample) {
    return std::abs(sample) >= Peak / 2;
}

// The first sample of each sound that follows at least a millisecond of quiet.
std::vector<std::size_t> onsets(const std::vector<std::int16_t>& stream) {
    std::vector<std::size_t> found;
    std::size_t quiet = Rate;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] != 0 && quiet >= Rate / 1000)
            found.push_back(i);
        quiet = stream[i] == 0 ? quiet + 1 : 0;
    }
    return found;
}

// The longest run of quiet samples between the first and the last loud one.
std::size_t longestGap(const std::vector<std::int16_t>& stream) {
    const auto first = std::find_if(stream.begin(), stream.end(), loud);
    const auto last = std::find_if(stream.rbegin(), stream.rend(), loud).base();
    std::size_t longest = 0;
    std::size_t run = 0;
    for (auto it = first; it < last; ++it) {
        run = loud(*it) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// A sweep as the game makes it: each tone handed over when the call before it has returned (at
// the start of that tone), except that the game is held up once.
void sweep(Playback& playback, long long start, int heldAtTone, long long heldFor) {
    const long long tone = static_cast<long long>(0.1 * TickSeconds * 1e9);
    long long free = start;
    int index = 0;
    for (int frequency = 150; frequency <= 950; frequency += 10, ++index) {
        const long long toneStart = start + index * tone;
        long long handed = std::max(free, index == 0 ? start : toneStart - tone);
        if (index == heldAtTone) {
            handed += heldFor;
            free = handed;
        }
        playback.at(handed, [=](ToneSynth& synth) {
            synth.queue(frequency, 0.1 * TickSeconds, toneStart);
            synth.setRunOpen(true);
        });
    }
    // Then the game goes back to its keyboard.
    playback.at(std::max(free, start + 80 * tone) + Millisecond,
                [](ToneSynth& synth) { synth.setRunOpen(false); });
}

TEST(ToneSynth, ASweepHasNoGapEvenWhenTheGameOrTheDeviceIsHeldUp) {
    struct Case {
        const char* what;
        int heldAtTone;
        long long gameHeldFor;
        long long deviceHeldFor;
    } cases[] = {
        {"nobody held up", -1, 0, 0},
        {"the game held up 50 ms in the middle", 40, 50 * Millisecond, 0},
        {"the game held up 50 ms at the second tone", 1, 50 * Millisecond, 0},
        {"the device's callback 50 ms late", -1, 0, 50 * Millisecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playback playback;
        sweep(playback, 100 * Millisecond, c.heldAtTone, c.gameHeldFor);
        if (c.deviceHeldFor > 0)
            playback.delayDeviceAt(300 * Millisecond, c.deviceHeldFor);
        playback.runUntil(1000 * Millisecond);
        // Even at 950 Hz a half period lasts 25 samples and an edge two; a quiet stretch of five
        // samples could only be a gap.
        EXPECT_LT(longestGap(playback.stream), 5u);
        // The whole sweep is heard: 81 tones of 0.1 tick, give or take the hold.
        const long long loudSamples = std::count_if(playback.stream.begin(), playback.stream.end(),
                                                    [](auto s) { return s != 0; });
        EXPECT_GE(loudSamples, std::llround(81 * 0.1 * TickSeconds * Rate) - 100);
        EXPECT_LE(loudSamples, std::llround((81 * 0.1 * TickSeconds + 0.06) * Rate));
        EXPECT_TRUE(std::all_of(playback.stream.begin(), playback.stream.end(),
                                [](auto s) { return std::abs(s) <= Peak * 1.3; }));
    }
}

TEST(ToneSynth, FallTicksStartAtTheirOwnSampleSoonAfterTheirTime) {
    Playback playback;
    const long long spacing = static_cast<long long>(4 * TickSeconds * 1e9);  // 219.7 ms
    std::vector<long long> starts;
    for (int i = 0; i < 8; ++i) {
        const long long start = 100 * Millisecond + i * spacing + (i % 3) * Millisecond / 7;
        starts.push_back(start);
        playback.at(start, [=](ToneSynth& synth) {
            synth.queue(150, 0.5 * TickSeconds, start);
            synth.setRunOpen(true);
        });
        playback.at(start + Millisecond, [](ToneSynth& synth) { synth.setRunOpen(false); });
    }
    playback.runUntil(2200 * Millisecond);
    const std::vector<std::size_t> found = onsets(playback.stream);
    ASSERT_EQ(found.size(), starts.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        // The device's clock starts at sample 0, so each tick sounds the lead-in after its time,
        // wherever the device's buffers begin: to the sample, and one more, as a square wave
        // starting on its edge has a first sample of 0.
        const double heard = static_cast<double>(found[i]) * 1e9 / Rate;
        EXPECT_NEAR(heard, static_cast<double>(starts[i] + LeadIn), 2e9 / Rate + 1);
        // And it reached the device within 40 ms of its time.
        EXPECT_LE(playback.renderedAt[found[i]] - starts[i], 40 * Millisecond);
    }
    EXPECT_TRUE(playback.synth.idle());
}

TEST(ToneSynth, TonesFollowOnWithTheirPhaseCarriedAcross) {
    // Two tones back to back sound exactly like one tone of their joint length: no gap, no jump.
    Playback split;
    split.at(0, [](ToneSynth& synth) {
        synth.queue(440, 0.01, 20 * Millisecond);
        synth.queue(440, 0.02, 30 * Millisecond);
    });
    split.runUntil(200 * Millisecond);
    Playback whole;
    whole.at(0, [](ToneSynth& synth) { synth.queue(440, 0.03, 20 * Millisecond); });
    whole.runUntil(200 * Millisecond);
    EXPECT_EQ(split.stream, whole.stream);
}

// A tone whose length is no whole number of samples ends at the sample nearest its end: a tenth of
// a tick is 263.6 samples at 48 kHz, and a sweep of 81 of them would otherwise come out short.
TEST(ToneSynth, AToneEndsAtTheSampleNearestItsLength) {
    auto streamOf = [](double samples) {
        Playback playback;
        playback.at(0,
                    [=](ToneSynth& synth) { synth.queue(440, samples / Rate, 10 * Millisecond); });
        playback.runUntil(100 * Millisecond);
        return playback.stream;
    };
    // Lengths a quarter of a sample past the whole number, which no way of counting mistakes.
    const std::vector<std::int16_t> shorter = streamOf(1000.25);
    const std::vector<std::int16_t> longer = streamOf(1001.25);
    ASSERT_NE(shorter, longer);
    const struct {
        double samples;
        const std::vector<std::int16_t>& sounds;
    } cases[] = {{1000.4, shorter}, {1000.6, longer}, {1000.9, longer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_TRUE(streamOf(c.samples) == c.sounds) << "it ends at another sample";
    }
}

// Each tone is a whole number of samples, so a run of tones joined on drifts from the game's time
// (a sweep's 81 tenths of a tick, 263.6 samples each, by 29 samples). The run still ends at the
// sample its last tone's end gives, as a tone on its own does, and then fades for a millisecond.
TEST(ToneSynth, ARunOfTonesEndsAtItsLastTonesEnd) {
    const struct {
        const char* what;
        int tones;
        double seconds;
    } cases[] = {
        {"a fall tick on its own", 1, 0.5 * TickSeconds},
        {"a sweep, each tone rounded up", 81, 0.1 * TickSeconds},
        {"a run of tones each rounded down", 40, 59.3 / Rate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Playback playback;
        long long end = 10 * Millisecond;
        for (int i = 0; i < c.tones; ++i) {
            const long long start = end;
            playback.at(0, [=](ToneSynth& synth) { synth.queue(440 + 10 * i, c.seconds, start); });
            end = start + std::llround(c.seconds * 1e9);
        }
        playback.runUntil(end + 100 * Millisecond);
        const auto last = std::find_if(playback.stream.rbegin(), playback.stream.rend(),
                                       [](auto s) { return s != 0; });
        const long long lastSounding = playback.stream.rend() - last - 1;
        // The fade's 48 steps leave 47 samples after the end that are not yet quiet.
        const long long endSample = std::llround(static_cast<double>(end + LeadIn) * Rate / 1e9);
        EXPECT_NEAR(lastSounding - 46, endSample, 1.0);
    }
}

TEST(ToneSynth, AToneFadesInAndOutAtTheVolumeAsked) {
    for (int volume : {100, 50, 0}) {
        SCOPED_TRACE(volume);
        Playback playback(volume);
        playback.at(0, [](ToneSynth& synth) { synth.queue(150, 0.02, 10 * Millisecond); });
        playback.runUntil(200 * Millisecond);
        const std::vector<std::int16_t>& samples = playback.stream;
        const std::size_t start = std::llround((10 * Millisecond + LeadIn) * 1e-9 * Rate);
        EXPECT_TRUE(
            std::all_of(samples.begin(), samples.begin() + start, [](auto s) { return s == 0; }));
        const int peak = Peak * volume / 100;
        // A millisecond of fade-in: the first samples are quiet, then the wave is at full level.
        for (std::size_t i = start; i < start + 4; ++i)
            EXPECT_LE(std::abs(samples[i]), peak / 10 + 1) << i;
        EXPECT_NEAR(std::abs(samples[start + 300]), peak, peak / 50 + 1);
        EXPECT_TRUE(std::all_of(samples.begin() + start + 1100, samples.end(),
                                [](auto s) { return s == 0; }));
        EXPECT_TRUE(playback.synth.idle());
    }
}

TEST(ToneSynth, AToneStoppedMidwayFadesOutAsOneEndingThereWould) {
    // Stopped as the device asks for its tenth buffer: a sweep's long tone, its run still open,
    // with the next tone already queued.
    Playback stopped;
    stopped.at(0, [](ToneSynth& synth) {
        synth.queue(440, 0.5, 10 * Millisecond);
        synth.queue(880, 0.5, 510 * Millisecond);
        synth.setRunOpen(true);
    });
    stopped.at(10 * BufferNanoseconds, [](ToneSynth& synth) { synth.stop(); });
    stopped.runUntil(300 * Millisecond);
    // The same tone, as long as it sounded, ending by itself.
    const long long start = std::llround((10 * Millisecond + LeadIn) * 1e-9 * Rate);
    Playback ended;
    ended.at(0, [&](ToneSynth& synth) {
        synth.queue(440, static_cast<double>(10 * BufferSamples - start) / Rate, 10 * Millisecond);
    });
    ended.runUntil(300 * Millisecond);
    EXPECT_EQ(stopped.stream, ended.stream);
    EXPECT_NE(stopped.stream[10 * BufferSamples], 0) << "cut off";
    EXPECT_TRUE(stopped.synth.idle());
}

TEST(ToneSynth, ALateNoteIsHeldOnlyWhileTheRunIsOpenAndNotForLong) {
    struct Case {
        const char* what;
        bool runOpen;
        double heardSeconds;
    } cases[] = {
        {"the game went back to its keyboard", false, 0.02},
        {"the game never came back", true, 0.02 + ToneSynth::HoldLimitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playback playback;
        playback.at(0, [&](ToneSynth& synth) {
            synth.queue(150, 0.02, 10 * Millisecond);
            synth.setRunOpen(c.runOpen);
        });
        playback.runUntil(500 * Millisecond);
        const long long heard = std::count_if(playback.stream.begin(), playback.stream.end(),
                                              [](auto s) { return s != 0; });
        // The millisecond of fade-out comes on top.
        EXPECT_NEAR(heard, c.heardSeconds * Rate + Rate / 1000, Rate / 1000);
        EXPECT_TRUE(playback.synth.idle());
    }
}

TEST(ToneSynth, AFrequencyTheDeviceCannotCarryIsSilentForItsLength) {
    Playback playback;
    playback.at(0, [](ToneSynth& synth) {
        synth.queue(0, 0.01, 0);
        synth.queue(30000, 0.01, 10 * Millisecond);
    });
    playback.runUntil(100 * Millisecond);
    EXPECT_TRUE(
        std::all_of(playback.stream.begin(), playback.stream.end(), [](auto s) { return s == 0; }));
    EXPECT_TRUE(playback.synth.idle());
}

}  // namespace
}  // namespace quorvel::desktop
