#pragma once

#include <memory>
#include <string>

#include "services/command_runner.h"

namespace quorvel {

class PageMemory;
class PageScreen;

// How this build runs the game's own drawing commands, as the system library it links defines
// it: posix/ starts them as programs of their own from their folder, and in_process/ (for a
// system that cannot start programs, a browser's) runs their code inside the program.

// The command runner for the game's command lines, drawing on the screen's pages.
std::unique_ptr<CommandRunner> makeDrawingCommandRunner(PageScreen& screen, PageMemory& memory,
                                                        const std::string& directory);

// Throws FatalError, naming the folder, unless every drawing command is there and can be run. A
// build that runs them in-process always has them.
void requireDrawingCommands(const std::string& directory);

// Ends the command that is running now, with everything it started. Safe to call from a signal
// handler, so a program that ends on a signal leaves nothing running.
void endRunningCommand() noexcept;

}  // namespace quorvel
