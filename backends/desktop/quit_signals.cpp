#include "backends/desktop/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "posix/posix_command_runner.h"

namespace quorvel::desktop {

namespace {

enum Phase : int { AtOnce, ThroughWindow, Ending };

std::atomic<int> phase{AtOnce};
std::atomic<bool> asked{false};
// The handler's way to the thread that sends the quit event: a signal handler may write to a
// pipe, but must not touch SDL's event queue, whose lock the interrupted code may hold.
int wakeRead = -1;
int wakeWrite = -1;

// Longest the window program may take to end after a signal before it is ended as it stands; it
// waits at most 10 s for any output, so this is never reached by a program that works.
constexpr auto LongestEnding = std::chrono::seconds(20);

void onSignal(int) {
    switch (phase.load()) {
        case ThroughWindow: {
            const int interrupted = errno;
            asked = true;
            // A drawing command running now would hold the quit up until it finished.
            quorvel::endRunningCommand();
            const char byte = 1;
            if (write(wakeWrite, &byte, 1) < 0) {
                // A full pipe holds bytes enough to quit already.
            }
            errno = interrupted;
            return;
        }
        case Ending:
            return;
        default:
            quorvel::endRunningCommand();
            _exit(0);
    }
}

void sendQuits() {
    for (;;) {
        char byte = 0;
        const ssize_t got = read(wakeRead, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        std::this_thread::sleep_for(LongestEnding);
        _exit(0);
    }
}

}  // namespace

QuitSignals::QuitSignals() {
    phase = AtOnce;
    asked = false;
    int ends[2];
    // The handler's end never blocks: however many signals come, one byte is enough.
    if (wakeRead < 0 && pipe2(ends, O_CLOEXEC) == 0) {
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        wakeRead = ends[0];
        wakeWrite = ends[1];
        // Lives as long as the process, blocked in read while no signal comes.
        std::thread(sendQuits).detach();
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    phase = AtOnce;
}

void QuitSignals::quitThroughWindow() {
    if (wakeWrite >= 0)
        phase = ThroughWindow;
}

bool QuitSignals::quitAsked() const {
    return asked;
}

void QuitSignals::ending() {
    phase = Ending;
}

}  // namespace quorvel::desktop
