#include "platform/desktop/presenting_command_runner.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/desktop/sdl_events.h"

namespace quorvel::desktop {

namespace {

// How often a wait for a slow command looks up even without an event, in case a wake-up is lost.
constexpr int BusyWaitMilliseconds = 100;

}  // namespace

void PresentingCommandRunner::runCommand(std::string_view commandLine) {
    events_.presentNow();

    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::exception_ptr failure;
    // The command only starts a process and waits for it; the screen is left to this thread,
    // which reads nothing of it but the shown page's pixels until the command is over.
    std::thread command([&] {
        try {
            runner_.runCommand(commandLine);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        finishedChanged.notify_one();
        events_.wake();
    });
    auto done = [&] {
        std::lock_guard lock(mutex);
        return finished;
    };
    {
        std::unique_lock lock(mutex);
        finishedChanged.wait_for(lock, std::chrono::milliseconds(QuickCommandMilliseconds),
                                 [&] { return finished; });
    }
    try {
        while (!done())
            events_.waitWhileBusy(BusyWaitMilliseconds);
    } catch (...) {
        // The player ended the program while the command ran; it is waited for first, since
        // it still uses what the program is about to tear down.
        command.join();
        throw;
    }
    command.join();
    if (failure)
        std::rethrow_exception(failure);
    events_.handlePendingEvents();
}

}  // namespace quorvel::desktop
