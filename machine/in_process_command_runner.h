#pragma once

#include <string_view>

#include "services/command_runner.h"

namespace quorvel {

class PageMemory;
class PageScreen;

// Runs the game's own drawing commands inside the program, for a system that cannot start
// programs (a browser). It takes the same command lines as the command runner that starts them,
// calls the commands' own option parsing and drawing, and puts the cell on the drawing page just
// as the program would have written it to the page file. A line that names no drawing command is
// what a command interpreter cannot find: nothing happens, and nobody is told.
class InProcessCommandRunner final : public CommandRunner {
  public:
    InProcessCommandRunner(PageScreen& screen, PageMemory& memory)
        : screen_(screen), memory_(memory) {}

    void runCommand(std::string_view commandLine) override;

  private:
    PageScreen& screen_;
    PageMemory& memory_;
};

}  // namespace quorvel
