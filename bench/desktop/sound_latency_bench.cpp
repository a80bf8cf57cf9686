// How long after a step's picture is presented its sound is played by the sound server: steps of
// the falling loop's shape (a new picture, then a fall tick, then 0.2 s of the game's own clock
// polling) on the real desktop backend, while the default recording source (a sound server's
// monitor of the sink the game plays into) is captured in the same process, on the same clock.
// A sound's onset is placed at the moment its capture buffer arrived less the samples after the
// onset, so any delay of the capture itself counts against the figure, never for it. Needs a
// display and a sound server whose default source is the monitor of its default sink, e.g. a
// PulseAudio null sink:
//   SDL_AUDIODRIVER=pulseaudio xvfb-run build/bin/sound_latency_bench [steps [--first-ticks]]
// Prints lines of "name value" (milliseconds), nothing when no onset was heard. Then, as often
// as the device closes for want of sound and is opened again by the next tone, fall ticks a
// falling delay apart: first_gapN_ms is how much longer the Nth gap between their onsets in the
// recording is than on the game's clock (of the rounds, the one furthest off).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include "backends/desktop/desktop_machine.h"
#include "backends/desktop/time_of_day.h"
#include "services/clock.h"

namespace quorvel::desktop {
namespace {

constexpr int CaptureRate = 48000;

// Onsets of sound after at least 20 ms of silence, in steady-clock nanoseconds.
class OnsetRecorder {
  public:
    OnsetRecorder() { onsets_.reserve(4096); }

    static void capture(void* self, Uint8* stream, int length) {
        const long long arrived = realtime::ProgramTimeline::steadyNanoseconds();
        static_cast<OnsetRecorder*>(self)->take(reinterpret_cast<const std::int16_t*>(stream),
                                                length / 2, arrived);
    }

    long long samplesTaken() {
        std::lock_guard lock(mutex_);
        return taken_;
    }

    std::vector<long long> onsets() {
        std::lock_guard lock(mutex_);
        return onsets_;
    }

    // The onsets as sample counts of the recording, which the capture's own jitter leaves exact.
    std::vector<long long> onsetSamples() {
        std::lock_guard lock(mutex_);
        return onsetSamples_;
    }

  private:
    void take(const std::int16_t* samples, int count, long long arrived) {
        std::lock_guard lock(mutex_);
        taken_ += count;
        for (int i = 0; i < count; ++i) {
            if (std::abs(static_cast<int>(samples[i])) < Threshold) {
                ++quiet_;
                continue;
            }
            if (quiet_ >= CaptureRate / 50 && onsets_.size() < onsets_.capacity()) {
                onsets_.push_back(arrived -
                                  static_cast<long long>(count - i) * 1'000'000'000 / CaptureRate);
                onsetSamples_.push_back(taken_ - count + i);
            }
            quiet_ = 0;
        }
    }

    static constexpr int Threshold = 1000;
    std::mutex mutex_;
    std::vector<long long> onsets_;
    std::vector<long long> onsetSamples_;
    long long quiet_ = 0;
    long long taken_ = 0;
};

DesktopOptions options() {
    DesktopOptions result;
    result.display.scale = 1;
    result.printerPath = "/dev/null";
    result.startTick = tickOfDayNow();
    return result;
}

double milliseconds(long long nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// Rounds of fall ticks, each from a closed device: the first tick opens it into the sound
// server's empty buffer. Returns the gaps' errors in milliseconds, a row a round.
std::vector<std::vector<double>> firstTickGaps(DesktopMachine& machine, OnsetRecorder& recorder,
                                               int rounds) {
    constexpr int Ticks = 6;
    constexpr long long TickGap = 219'702'000;  // four timer ticks, as in the tone log
    std::vector<std::vector<double>> result;
    for (int round = 0; round < rounds; ++round) {
        for (int waited = 0; machine.audio.deviceOpen(); waited += 10) {
            if (waited > 10'000)
                return result;
            SDL_Delay(10);
        }
        // Every other round the first tick comes just as the device has closed, when the stream's
        // clock would still take up the closed device's pace, and otherwise a while later.
        if (round % 2 == 1)
            SDL_Delay(200);
        const std::size_t before = recorder.onsetSamples().size();
        const long long first = realtime::ProgramTimeline::steadyNanoseconds() + 1'000'000;
        for (int tick = 0; tick < Ticks; ++tick) {
            const long long at = first + tick * TickGap;
            while (realtime::ProgramTimeline::steadyNanoseconds() < at)
                SDL_Delay(1);
            machine.audio.playTone(150, 0.5 * TickSeconds, at);
        }
        SDL_Delay(300);
        const std::vector<long long> onsets = recorder.onsetSamples();
        if (onsets.size() != before + Ticks)
            continue;
        std::vector<double> errors;
        for (std::size_t tick = before + 1; tick < onsets.size(); ++tick)
            errors.push_back(static_cast<double>(onsets[tick] - onsets[tick - 1]) * 1000.0 /
                                 CaptureRate -
                             milliseconds(TickGap));
        result.push_back(errors);
    }
    return result;
}

int measure(int steps, bool firstTicks) {
    DesktopMachine machine(options());
    if (!machine.audio.open()) {
        std::fprintf(stderr, "sound_latency_bench: no sound device\n");
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    OnsetRecorder recorder;
    SDL_AudioSpec wanted{};
    wanted.freq = CaptureRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 256;
    wanted.callback = &OnsetRecorder::capture;
    wanted.userdata = &recorder;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID capture = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (capture == 0) {
        std::fprintf(stderr, "sound_latency_bench: cannot record: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(capture, 0);
    // A sound server can take a second or two to start a recording; the steps wait for a
    // quarter of a second of it.
    for (int waited = 0; recorder.samplesTaken() < CaptureRate / 4; waited += 10) {
        if (waited > 10'000) {
            std::fprintf(stderr, "sound_latency_bench: the recording never started\n");
            return 1;
        }
        SDL_Delay(10);
    }

    Platform platform = machine.platform();
    std::vector<long long> presented;
    for (int step = 0; step < steps; ++step) {
        const int x = 21 + (step % 10) * 26;
        platform.screen.fillBox(x, 31, x + 24, 55, static_cast<std::uint8_t>(1 + step % 14));
        machine.host.present(true);
        presented.push_back(realtime::ProgramTimeline::steadyNanoseconds());
        platform.speaker.playTone(440, 0.5f);
        const float start = platform.clock.secondsSinceMidnight();
        while (platform.clock.secondsSinceMidnight() - start < 0.2f)
            platform.keyboard.pollKey();
    }
    SDL_Delay(300);
    const std::vector<std::vector<double>> gaps =
        firstTicks ? firstTickGaps(machine, recorder, 4) : std::vector<std::vector<double>>{};
    SDL_CloseAudioDevice(capture);
    const std::vector<long long> onsets = recorder.onsets();

    // Each step's sound is the first onset after its picture and before the next picture; the
    // first steps, while the sound device opens, are left out.
    constexpr int WarmUp = 6;
    std::vector<double> delays;
    for (std::size_t step = WarmUp; step < presented.size(); ++step) {
        const long long next =
            step + 1 < presented.size() ? presented[step + 1] : presented[step] + 400'000'000;
        const auto onset = std::find_if(onsets.begin(), onsets.end(), [&](long long at) {
            return at >= presented[step] - 5'000'000;
        });
        if (onset != onsets.end() && *onset < next)
            delays.push_back(milliseconds(*onset - presented[step]));
    }
    if (delays.empty())
        return 0;
    std::sort(delays.begin(), delays.end());
    std::printf("steps %zu\n", presented.size() - WarmUp);
    std::printf("heard %zu\n", delays.size());
    std::printf("min_ms %.1f\n", delays.front());
    std::printf("median_ms %.1f\n", delays[delays.size() / 2]);
    std::printf("max_ms %.1f\n", delays.back());
    std::printf("first_gap_rounds %zu\n", gaps.size());
    for (std::size_t gap = 0; !gaps.empty() && gap < gaps.front().size(); ++gap) {
        double worst = 0.0;
        for (const std::vector<double>& round : gaps) {
            if (std::abs(round[gap]) > std::abs(worst))
                worst = round[gap];
        }
        std::printf("first_gap%zu_ms %.2f\n", gap + 1, worst);
    }
    for (const std::vector<double>& round : gaps) {
        for (double error : round)
            std::fprintf(stderr, " %+.2f", error);
        std::fprintf(stderr, "\n");
    }
    return 0;
}

}  // namespace
}  // namespace quorvel::desktop

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(5, std::atoi(argv[1])) : 46;
    // The first ticks after the device opens again are measured only when asked (--first-ticks):
    // they wait for the device to close, and with them the PipeWire rows of a whole run came out
    // empty.
    const bool firstTicks = argc > 2 && std::string_view(argv[2]) == "--first-ticks";
    try {
        return quorvel::desktop::measure(steps, firstTicks);
    } catch (const quorvel::desktop::NoDisplay& failure) {
        std::fprintf(stderr, "sound_latency_bench: %s\n", failure.reason.c_str());
        return 1;
    }
}
