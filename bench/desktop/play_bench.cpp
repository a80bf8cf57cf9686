// Processor use and presents per second of the desktop backend over ten seconds each: at the main
// menu, in the game the menu's "1" starts, and in a falling loop of the game's shape driven
// directly (blocks drawn row by row every 0.2 second, the fall tick, and a sweep per landing), so
// the play figures exist whatever state the game screens are in. Needs a display, e.g.:
//   SDL_AUDIODRIVER=dummy xvfb-run -s '-screen 0 1600x1200x24' build/bin/play_bench [seconds]
#include <sys/resource.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/run_program.h"
#include "backends/desktop/desktop_machine.h"
#include "backends/desktop/time_of_day.h"
#include "services/program_end.h"

namespace quorvel::desktop {
namespace {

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

void quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

struct Sample {
    double processor;
    long long presents;
    std::chrono::steady_clock::time_point at;
};

Sample sample(const DesktopMachine& machine) {
    return {processorSeconds(), machine.display.presentCount(), std::chrono::steady_clock::now()};
}

void report(const char* what, const Sample& from, const Sample& to) {
    const double seconds = std::chrono::duration<double>(to.at - from.at).count();
    std::printf("%-34s processor %5.2f %% of a core, %6.1f presents/s over %.1f s\n", what,
                100.0 * (to.processor - from.processor) / seconds,
                static_cast<double>(to.presents - from.presents) / seconds, seconds);
}

DesktopOptions options() {
    DesktopOptions result;
    result.display.scale = 1;
    result.printerPath = "/dev/null";
    result.toolsDirectory = QUORVEL_TOOLS_DIR;
    result.startTick = tickOfDayNow();
    return result;
}

// The real program: the menu, then whatever "1" starts.
void measureProgram(double seconds) {
    DesktopMachine machine(options());
    std::printf("renderer: %s\n", machine.display.rendererName());
    std::thread driver([&] {
        const auto span = std::chrono::duration<double>(seconds);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        type(" ");  // past the title screen
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Sample menuStart = sample(machine);
        std::this_thread::sleep_for(span);
        report("main menu", menuStart, sample(machine));
        type("1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Sample gameStart = sample(machine);
        std::this_thread::sleep_for(span);
        report("after \"1\" at the main menu", gameStart, sample(machine));
        quit();
    });
    runProgram(machine.platform());
    driver.join();
}

// A falling loop of the game's shape, straight on the platform services.
void fallingLoop(DesktopMachine& machine, double seconds) {
    Platform platform = machine.platform();
    platform.screen.fillBox(1, 1, 640, 350, 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int column = 0;
    while (std::chrono::steady_clock::now() < end) {
        const int x = 21 + column * 26;
        for (int row = 0; row < 12; ++row) {
            const int y = 31 + row * 26;
            platform.screen.fillBox(x, y, x + 24, y + 24, 14);
            const float start = platform.clock.secondsSinceMidnight();
            while (platform.clock.secondsSinceMidnight() - start < 0.2f)
                platform.keyboard.pollKey();
            platform.screen.fillBox(x, y, x + 24, y + 24, 1);
            platform.speaker.playTone(150, 0.5f);
        }
        for (int frequency = 150; frequency <= 950; frequency += 10)
            platform.speaker.playTone(static_cast<std::int16_t>(frequency), 0.1f);
        column = (column + 1) % 10;
    }
}

void measureFallingLoop(double seconds) {
    DesktopMachine machine(options());
    const Sample start = sample(machine);
    fallingLoop(machine, seconds);
    report("falling loop (driven directly)", start, sample(machine));
}

}  // namespace
}  // namespace quorvel::desktop

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    try {
        quorvel::desktop::measureProgram(seconds);
        quorvel::desktop::measureFallingLoop(seconds);
    } catch (const quorvel::desktop::NoDisplay& failure) {
        std::fprintf(stderr, "play_bench: %s\n", failure.reason.c_str());
        return 1;
    }
    return 0;
}
