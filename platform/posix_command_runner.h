#pragma once

#include <string>
#include <vector>

#include "platform/command_runner.h"

namespace quorvel {

class PageMemory;
class PageScreen;

// Runs a command line through /bin/sh -c with the game's own drawing commands first on PATH and
// the drawing page handed over as QUORVEL_PAGE=/proc/self/fd/N.
class PosixCommandRunner final : public CommandRunner {
  public:
    PosixCommandRunner(PageScreen& screen, PageMemory& memory, std::string toolsDirectory);

    void runCommand(std::string_view commandLine) override;

    // The descriptor the drawing page has in the command; the shell leaves it alone.
    static constexpr int PageDescriptor = 3;

  private:
    PageScreen& screen_;
    PageMemory& memory_;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
};

}  // namespace quorvel
