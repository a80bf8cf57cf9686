#pragma once

#include "app/command_line.h"

namespace quorvel {

// --share FILE: prints "#replay=CODE" for the recording, to be put after the address of any
// Quorvel site. Returns the exit status.
int runShare(const CommandLine& commandLine);

}  // namespace quorvel
