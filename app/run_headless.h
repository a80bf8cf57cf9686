#pragma once

#include "app/command_line.h"

namespace quorvel {

// The program on the headless backend: virtual clock, keys from the script, no window or sound.
int runHeadless(const CommandLine& commandLine);

}  // namespace quorvel
