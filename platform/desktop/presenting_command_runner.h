#pragma once

#include <string_view>

#include "platform/command_runner.h"

namespace quorvel::desktop {

class SdlEvents;

// Runs drawing commands so that the window never waits for them. What the game drew before a
// command is on view before the command starts (start-up's "Please Wait....." before the first
// of its drawing commands); while a command runs, the runner it wraps calls back every few
// milliseconds, and the window's events are handled then, so it keeps its picture and takes keys;
// afterwards what the command drew is shown, if it is on the shown page.
class PresentingCommandRunner final : public CommandRunner {
  public:
    PresentingCommandRunner(CommandRunner& runner, SdlEvents& events)
        : runner_(runner), events_(events) {}
    void runCommand(std::string_view commandLine) override;

  private:
    CommandRunner& runner_;
    SdlEvents& events_;
};

}  // namespace quorvel::desktop
