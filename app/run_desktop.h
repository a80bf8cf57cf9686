#pragma once

#include "app/command_line.h"

namespace quorvel {

// The program in a desktop window with sound.
int runDesktop(const CommandLine& commandLine);

}  // namespace quorvel
