#include "backends/desktop/device_feed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "backends/desktop/sdl_audio.h"
#include "services/clock.h"

namespace quorvel::desktop {
namespace {

constexpr int Rate = 48000;
constexpr int Buffer = 512;
constexpr long long BufferNanoseconds = 1'000'000'000LL * Buffer / Rate;
// Fall ticks at the falling delay of four timer ticks, as the tone log has them.
constexpr long long TickGapNanoseconds = 219'702'000;
constexpr int Ticks = 7;

// A device played by the feed on a clock of the test's own: its callbacks come at the moments
// given, and the fall ticks are queued each at its own moment, as the game queues them.
class SimulatedDevice {
  public:
    SimulatedDevice() {
        SDL_AudioSpec format{};
        format.freq = Rate;
        format.samples = Buffer;
        synth_ = std::make_unique<ToneSynth>(Rate, SdlAudio::leadInNanoseconds(format));
        feed_ = std::make_unique<DeviceFeed>(*synth_);
    }

    // The device opens at the moment given, `opening` after the first tick was queued; its first
    // callbacks come `rush` at a time, `rushGap` apart, then one every buffer.
    void playTicks(long long openAt, int rush, long long rushGap, long long opening = 2'000'000) {
        feed_->restart();
        const long long firstTick = openAt - opening;
        const long long end = firstTick + Ticks * TickGapNanoseconds;
        int queued = 0;
        for (int call = 0;; ++call) {
            const long long at = call < rush ? openAt + call * rushGap
                                             : openAt + (call - rush + 1) * BufferNanoseconds;
            if (at > end)
                break;
            for (; queued < Ticks && firstTick + queued * TickGapNanoseconds <= at; ++queued) {
                synth_->queue(150, 0.5 * TickSeconds, firstTick + queued * TickGapNanoseconds);
                feed_->noteTone(firstTick + queued * TickGapNanoseconds);
            }
            std::vector<std::int16_t> buffer(Buffer);
            feed_->fill(buffer, at);
            stream_.insert(stream_.end(), buffer.begin(), buffer.end());
            last_ = at;
        }
    }
    long long lastCall() const { return last_; }

    // Where each sound begins after at least 20 ms of silence, in samples.
    std::vector<long long> onsets() const {
        std::vector<long long> result;
        long long quiet = Rate;
        for (std::size_t i = 0; i < stream_.size(); ++i) {
            if (stream_[i] == 0) {
                ++quiet;
                continue;
            }
            if (quiet >= Rate / 50)
                result.push_back(static_cast<long long>(i));
            quiet = 0;
        }
        return result;
    }

  private:
    std::unique_ptr<ToneSynth> synth_;
    std::unique_ptr<DeviceFeed> feed_;
    std::vector<std::int16_t> stream_;
    long long last_ = 0;
};

TEST(DeviceFeed, TheFirstTicksAfterTheDeviceOpensKeepTheirSpacingWhateverItsFirstCallbacks) {
    const struct {
        const char* name;
        int rush;
        long long rushGap;
        long long pauseBefore;  // 0: the first opening; else the device was open before
        long long opening = 2'000'000;
    } cases[] = {
        {"eight callbacks at once", 8, 0, 0},
        {"two callbacks back to back, as at PulseAudio", 2, 1'300'000, 0},
        {"a callback a buffer from the first", 1, 0, 0},
        {"reopened after a pause", 2, 1'300'000, 1'600'000'000},
        {"reopened just after closing", 8, 0, 20'000'000},
        // Long enough that the first tick's lead-in has passed when the stream starts.
        {"a slow opening", 2, 1'300'000, 0, 20'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDevice device;
        long long openAt = 1'000'000'000;
        std::size_t before = 0;
        if (c.pauseBefore > 0) {
            device.playTicks(openAt, 2, 1'300'000);
            before = device.onsets().size();
            openAt = device.lastCall() + c.pauseBefore;
        }
        device.playTicks(openAt, c.rush, c.rushGap, c.opening);
        const std::vector<long long> onsets = device.onsets();
        EXPECT_EQ(onsets.size(), before + Ticks);
        for (std::size_t tick = before + 1; tick < onsets.size(); ++tick) {
            const double gap = static_cast<double>(onsets[tick] - onsets[tick - 1]) * 1e9 / Rate;
            EXPECT_NEAR(gap, static_cast<double>(TickGapNanoseconds), 100'000.0)
                << "gap " << tick - before;
        }
    }
}

TEST(DeviceFeed, ADeviceThatNeverPausesBetweenCallbacksIsHeardAllTheSame) {
    SimulatedDevice device;
    // Far faster than it could play for longer than the ticks last.
    device.playTicks(1'000'000'000, 1000, BufferNanoseconds / 3);
    EXPECT_EQ(device.onsets().size(), static_cast<std::size_t>(Ticks));
}

}  // namespace
}  // namespace quorvel::desktop
