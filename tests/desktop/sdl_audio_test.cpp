#include "platform/desktop/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/realtime/program_timeline.h"

namespace quorvel::desktop {
namespace {

using namespace std::chrono_literals;

bool becomes(const std::function<bool()>& condition, std::chrono::milliseconds within) {
    for (auto until = std::chrono::steady_clock::now() + within;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(20ms)) {
        if (condition())
            return true;
    }
    return condition();
}

TEST(SdlAudio, TheDeviceIsClosedWhileNothingPlaysAndOpenedAgainForTheNextTone) {
    // SDL's dummy device runs its thread like a real one, which is what costs when idle.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.deviceOpen());
    const auto closeWithin =
        std::chrono::milliseconds(static_cast<int>(SdlAudio::IdleCloseSeconds * 1000) + 1000);
    EXPECT_TRUE(becomes([&] { return !audio.deviceOpen(); }, closeWithin));

    audio.playTone(440, 0.05, realtime::ProgramTimeline::steadyNanoseconds());
    EXPECT_TRUE(becomes([&] { return audio.deviceOpen(); }, 2000ms));
    // A game's ticks keep it open: one every 0.3 s at the slowest falling delay.
    for (int tick = 0; tick < 8; ++tick) {
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(audio.deviceOpen()) << tick;
        audio.playTone(150, 0.027, realtime::ProgramTimeline::steadyNanoseconds());
    }
    EXPECT_TRUE(becomes([&] { return !audio.deviceOpen(); }, closeWithin));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace quorvel::desktop
