#pragma once

#include <string_view>

namespace quorvel {

class CommandRunner {
  public:
    virtual ~CommandRunner() = default;

    // Runs the line through the command interpreter with the drawing page handed over, waits for
    // it and examines nothing. Only an interpreter that cannot be started at all throws.
    virtual void runCommand(std::string_view commandLine) = 0;
};

}  // namespace quorvel
