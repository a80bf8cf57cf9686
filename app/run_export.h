#pragma once

#include "app/command_line.h"

namespace quorvel {

// --replay SOURCE --export FILE...: plays the recording headless, as fast as it runs, and writes
// each file by its name's ending. Returns the exit status.
int runExport(const CommandLine& commandLine);

}  // namespace quorvel
