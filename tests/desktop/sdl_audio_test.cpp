#include "backends/desktop/sdl_audio.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "realtime/program_timeline.h"
#include "tests/desktop/disk_sound.h"
#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

using namespace std::chrono_literals;
using testing::commandOutput;
using testing::samplesIn;

bool becomes(const std::function<bool()>& condition, std::chrono::milliseconds within) {
    for (auto until = std::chrono::steady_clock::now() + within;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(20ms)) {
        if (condition())
            return true;
    }
    return condition();
}

long long now() {
    return realtime::ProgramTimeline::steadyNanoseconds();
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
    // Closed no sooner than the quiet time after the last tone has ended.
    const long long lastToneEnd = now() + 27'000'000;
    audio.playTone(150, 0.027, now());
    EXPECT_TRUE(becomes([&] { return !audio.deviceOpen(); }, closeWithin));
    EXPECT_GE(now() - lastToneEnd, static_cast<long long>(SdlAudio::IdleCloseSeconds * 1e9));
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, ThePreferredDriverIsTriedFirstAndOtherwiseTheUsualOneIsTaken) {
    const struct {
        const char* named;  // in SDL_AUDIODRIVER
        const char* preferred;
    } cases[] = {
        {"no-such-driver", "dummy"},
        {"dummy", "no-such-driver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferred);
        setenv("SDL_AUDIODRIVER", c.named, 1);
        SdlAudio audio(100, c.preferred);
        EXPECT_TRUE(audio.open());
        const char* driver = SDL_GetCurrentAudioDriver();
        EXPECT_STREQ(driver != nullptr ? driver : "", "dummy");
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, AToneCutShortByTheProgramsEndFadesOutInsteadOfClicking) {
    testing::TemporaryFolder folder;
    const std::string path = folder.file("stream.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    const int peak = static_cast<int>(32767 * ToneSynth::Amplitude);
    auto loud = [&](std::int16_t sample) { return std::abs(sample) >= peak * 9 / 10; };
    {
        SdlAudio audio(100, "");
        ASSERT_TRUE(audio.open());
        audio.playTone(440, 5.0, now());
        // Ended while the tone sounds.
        EXPECT_TRUE(becomes(
            [&] {
                const std::vector<std::int16_t> samples = samplesIn(path);
                return std::count_if(samples.begin(), samples.end(), loud) > 1000;
            },
            5000ms));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
    const std::vector<std::int16_t> samples = samplesIn(path);
    const auto lastLoud = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    ASSERT_NE(lastLoud, samples.begin());
    // From the last sample at the full level the wave falls to silence within a millisecond, as
    // after any tone, and the stream ends in silence.
    const int fade = 48000 / 1000;
    for (int i = 0; i < fade + 4 && lastLoud + i < samples.end(); ++i)
        EXPECT_LE(std::abs(lastLoud[i]), peak * std::max(0, fade - i + 2) / fade + peak / 20) << i;
    ASSERT_GT(samples.end() - lastLoud, fade + 512);
    EXPECT_TRUE(std::all_of(lastLoud + fade + 2, samples.end(), [](auto s) { return s == 0; }));
}

// A PulseAudio server of the test's own, with a null sink, on a socket in the test's folder; should
// the test die before ending it, it ends by itself once no client has used it for 20 s.
class PrivatePulseAudio {
  public:
    explicit PrivatePulseAudio(const testing::TemporaryFolder& folder)
        : socket_(folder.file("native")) {
        const std::string command = "XDG_RUNTIME_DIR='" + folder.path + "' HOME='" + folder.path +
                                    "' pulseaudio -n --daemonize=no --exit-idle-time=20 "
                                    "-L module-null-sink -L 'module-native-protocol-unix "
                                    "auth-anonymous=1 socket=" +
                                    socket_ + "' > /dev/null 2>&1 & echo $!";
        pid_ = std::atoi(commandOutput(command).c_str());
        becomes([&] { return std::filesystem::exists(socket_); }, 10000ms);
    }
    ~PrivatePulseAudio() {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    bool ready() const { return pid_ > 0 && std::filesystem::exists(socket_); }
    std::string server() const { return "unix:" + socket_; }

  private:
    std::string socket_;
    pid_t pid_ = -1;
};

TEST(SdlAudio, TheStreamIsNamedForTheGameInTheMixer) {
    if (!testing::onPath("pulseaudio") || !testing::onPath("pactl"))
        GTEST_SKIP() << "pulseaudio or pactl is not installed";
    testing::TemporaryFolder folder;
    PrivatePulseAudio server(folder);
    ASSERT_TRUE(server.ready());
    setenv("PULSE_SERVER", server.server().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    std::string streams;
    {
        SdlAudio audio(100, "");
        ASSERT_TRUE(audio.open());
        audio.playTone(440, 1.0, now());
        streams = commandOutput("pactl list sink-inputs");
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    // (SDL's PulseAudio driver passes no role on; its PipeWire driver does.)
    for (const char* property : {"application.name = \"Quorvel\"", "media.name = \"Quorvel\""})
        EXPECT_NE(streams.find(property), std::string::npos) << property << " in\n" << streams;
}

}  // namespace
}  // namespace quorvel::desktop
