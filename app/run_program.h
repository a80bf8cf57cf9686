#pragma once

#include <functional>

#include "services/platform.h"

namespace quorvel {

// Builds the stores on the given services and runs the program to its end. Returns the exit
// status: 0 after "5", Ctrl+Break or the end of a script; 1 after a failure, which is reported
// once on standard error.
//
// A replay being watched may hand the program over to the player (HandOverToPlayer): it then goes
// on with a fresh program at its main menu. beforeOwnEnd, when given, is called when the program
// ends by itself (the player chose "5") before the hand-over, so a replay whose game leaves can
// stop on its last picture rather than close; it may hand over too.
int runProgram(const Platform& platform, const std::function<void()>& beforeOwnEnd = {});

// Runs a step that may fail with a FatalError (building a backend, say), reporting it the same
// way; returns 1 on failure, otherwise what the step returns.
int reportingFailures(const std::function<int()>& step);

}  // namespace quorvel
