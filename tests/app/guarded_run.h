#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Skips the test where the window tools are missing, unless window tests are required.
#define QUORVEL_NEEDS_WINDOW_TOOLS()                                          \
    do {                                                                      \
        if (!quorvel::testing::windowToolsPresent()) {                        \
            if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)       \
                FAIL() << "xvfb-run and xdotool are needed for window tests"; \
            GTEST_SKIP() << "xvfb-run or xdotool is not installed";           \
        }                                                                     \
    } while (0)

namespace quorvel::testing {

// One run of a program that the test bounds: it may take at most timeLimit, after which it and
// everything it started are killed, so a program that hangs fails its test instead of hanging
// the suite.
struct GuardedRun {
    std::vector<std::string> arguments;  // after the program's name
    std::string program;                 // the quorvel program built with the tests when empty
    std::string workingFolder;
    std::string standardOutput = "/dev/null";
    std::optional<std::string> path;              // PATH for the program, when given
    std::vector<std::string> unset;               // environment variables it must not see
    std::optional<unsigned long> addressSpace;    // bytes, when limited
    std::chrono::milliseconds timeLimit{20'000};  // generous: the suite runs in parallel
};

struct GuardedResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    bool timedOut = false;
    std::string standardError;
};

GuardedResult runGuarded(const GuardedRun& run);

// A run of the quorvel program with these arguments, in that folder (the test's own if empty).
GuardedRun quorvelRun(std::vector<std::string> arguments, std::string workingFolder = "");

// Whether xvfb-run and xdotool are there to run the window program.
bool windowToolsPresent();

// Runs the shell script under a virtual X display of its own with the dummy audio driver, in
// the folder; the script starts the window program and drives it with xdotool.
GuardedResult runUnderXvfb(const std::string& script, const std::string& folder,
                           std::chrono::milliseconds timeLimit);

// Whether a process of that id still exists (and is not a zombie).
bool processIsRunning(int pid);

}  // namespace quorvel::testing
