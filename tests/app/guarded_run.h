#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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

// Whether a process of that id still exists (and is not a zombie).
bool processIsRunning(int pid);

}  // namespace quorvel::testing
