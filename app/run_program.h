#pragma once

#include <functional>

#include "platform/platform.h"

namespace quorvel {

// Builds the stores on the given services and runs the program to its end. Returns the exit
// status: 0 after "5", Ctrl+Break or the end of a script; 1 after a failure, which is reported
// once on standard error.
int runProgram(const Platform& platform);

// Runs a step that may fail with a FatalError (building a backend, say), reporting it the same
// way; returns 1 on failure, otherwise what the step returns.
int reportingFailures(const std::function<int()>& step);

}  // namespace quorvel
