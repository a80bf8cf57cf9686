#pragma once

#include "app/command_line.h"

namespace quorvel {

// The game in a desktop window with sound, or a replay watched there. Returns the exit status.
int runWindow(const CommandLine& commandLine);

}  // namespace quorvel
