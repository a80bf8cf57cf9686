#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "posix/posix_command_runner.h"
#include "services/image.h"

namespace quorvel::desktop {

constexpr int WindowIconSize = 64;

// The game's icon, drawn from its own digit pictures: four of them in a 2 x 2 block on the Tank's
// black, inside its magenta frame. WindowIconSize x WindowIconSize colour indices, row by row;
// empty when the CLIPS command at the path cannot draw them. Each run of it goes through the
// command runner: it may take at most the time limit, and it is ended with everything it started
// when it takes longer or when the program ends on a signal.
std::vector<Colour> drawWindowIcon(
    const std::string& clipsPath,
    std::chrono::milliseconds timeLimit = PosixCommandRunner::DefaultTimeLimit);

}  // namespace quorvel::desktop
