// Processor use of watching a replay in the window against playing the same game. Each round
// plays a game in the window, the keys pressed at set moments and the session recorded, then
// watches that recording in the window; both are measured over the same stretch of the game, from
// half a second after its "1" for the seconds given. Play and replay take turns, so the machine's
// drift falls on both alike. Last, the replay paused over the same stretch. Needs a display, e.g.:
//   SDL_AUDIODRIVER=dummy xvfb-run -s '-screen 0 1600x1200x24' build/bin/replay_bench [seconds]
//   [rounds]
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/run_program.h"
#include "backends/desktop/desktop_machine.h"
#include "backends/desktop/time_of_day.h"
#include "recording/recording_source.h"

namespace quorvel::desktop {
namespace {

using namespace std::chrono_literals;

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void press(SDL_Keycode symbol, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = symbol;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

DesktopOptions options() {
    DesktopOptions result;
    result.display.scale = 1;
    result.printerPath = "/dev/null";
    result.toolsDirectory = QUORVEL_TOOLS_DIR;
    result.startTick = tickOfDayNow();
    return result;
}

// Percent of a core over the stretch of the game that starts 3.5 s after the machine.
struct Stretch {
    double from = 0;
    std::chrono::steady_clock::time_point at;

    void start() {
        from = processorSeconds();
        at = std::chrono::steady_clock::now();
    }
    double percent() const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
        return 100.0 * (processorSeconds() - from) / seconds;
    }
};

// A game played: past the title, "1", then Left and Right in turn every 0.7 s.
double play(double seconds, const std::string& recordPath) {
    DesktopOptions played = options();
    played.recordPath = recordPath;
    DesktopMachine machine(played);
    machine.recorder->begin();
    double percent = 0;
    std::thread driver([&] {
        std::this_thread::sleep_for(2s);
        type(" ");
        std::this_thread::sleep_for(1s);
        type("1");
        std::this_thread::sleep_for(500ms);
        Stretch stretch;
        stretch.start();
        const auto end = stretch.at + std::chrono::duration<double>(seconds);
        for (bool left = true; std::chrono::steady_clock::now() + 700ms < end; left = !left) {
            std::this_thread::sleep_for(700ms);
            if (left)
                press(SDLK_LEFT, SDL_SCANCODE_LEFT);
            else
                press(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
        }
        std::this_thread::sleep_until(end);
        percent = stretch.percent();
        quit();
    });
    runProgram(machine.platform());
    driver.join();
    return percent;
}

// The same game watched, over the same stretch; paused just before it, if asked.
double watch(double seconds, const std::string& recordPath, bool paused = false) {
    DesktopOptions watched = options();
    watched.replay = loadRecordingSource(recordPath);
    watched.startTick = watched.replay->startTick;
    DesktopMachine machine(watched);
    double percent = 0;
    std::thread driver([&] {
        std::this_thread::sleep_for(3s);
        if (paused)
            type(" ");
        std::this_thread::sleep_for(500ms);
        Stretch stretch;
        stretch.start();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        percent = stretch.percent();
        quit();
    });
    runProgram(machine.platform(), [&] { machine.core.replay->programEnded(); });
    driver.join();
    return percent;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace
}  // namespace quorvel::desktop

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char folder[] = "/tmp/quorvel-replay-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string recordPath = std::string(folder) + "/session.rec";
    std::vector<double> played;
    std::vector<double> watched;
    try {
        for (int round = 1; round <= rounds; ++round) {
            played.push_back(quorvel::desktop::play(seconds, recordPath));
            watched.push_back(quorvel::desktop::watch(seconds, recordPath));
            std::printf("round %d: play %5.2f %% of a core, replay %5.2f %%\n", round,
                        played.back(), watched.back());
            std::fflush(stdout);
        }
    } catch (const quorvel::desktop::NoDisplay& failure) {
        std::fprintf(stderr, "replay_bench: %s\n", failure.reason.c_str());
        return 1;
    } catch (const quorvel::recording::RecordingError& error) {
        std::fprintf(stderr, "replay_bench: %s\n", error.message.c_str());
        return 1;
    }
    double paused = 0;
    try {
        paused = quorvel::desktop::watch(seconds, recordPath, true);
    } catch (const quorvel::recording::RecordingError& error) {
        std::fprintf(stderr, "replay_bench: %s\n", error.message.c_str());
        return 1;
    }
    unlink(recordPath.c_str());
    rmdir(folder);
    const double play = quorvel::desktop::median(played);
    const double replay = quorvel::desktop::median(watched);
    std::printf("play %.2f\nreplay %.2f\nreplay_against_play %.3f\npaused %.2f\n", play, replay,
                replay / play, paused);
    return 0;
}
