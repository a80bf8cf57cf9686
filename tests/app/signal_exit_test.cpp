#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/test_machine.h"

extern char** environ;

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Starts a headless game that would run for days of virtual time, signals it once it is in play
// and returns its exit status.
int statusAfterSignalInPlay(int signal, const testing::TemporaryFolder& folder) {
    const std::string script = folder.file("long-game.script");
    {
        std::ofstream file(script);
        file << "key x 1\n";
        for (int day = 0; day < 200; ++day)
            file << "wait 86400\n";
    }
    std::vector<std::string> words{
        testing::quorvelBinary(),  "--headless", "--script", script, "--printer",
        folder.file("printer.txt")};
    std::vector<char*> argv = testing::nullTerminated(words);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    std::this_thread::sleep_for(500ms);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the game ended before it was signalled";
    kill(child, signal);
    // A program that ignored the signal would play on for minutes; don't wait for that.
    for (int wait = 0; wait < 100; ++wait) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(100ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "still running 10 s after the signal";
    return -1;
}

TEST(SignalExitTest, InterruptAndTerminateEndAGameInPlayWithStatusZero) {
    for (int signal : {SIGINT, SIGTERM}) {
        testing::TemporaryFolder folder;
        EXPECT_EQ(statusAfterSignalInPlay(signal, folder), 0) << strsignal(signal);
    }
}

}  // namespace
}  // namespace quorvel
