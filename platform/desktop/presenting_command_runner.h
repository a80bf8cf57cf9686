#pragma once

#include <string_view>

#include "platform/command_runner.h"

namespace quorvel::desktop {

class SdlEvents;

// Runs drawing commands so that the window never waits for them. What the game drew before a
// command is on view before the command starts (start-up's "Please Wait....." before the first
// of its drawing commands); a command that takes long runs on a thread of its own while this one
// keeps the window's picture up and takes keys; afterwards what the command drew is shown, if it
// is on the shown page.
class PresentingCommandRunner final : public CommandRunner {
  public:
    PresentingCommandRunner(CommandRunner& runner, SdlEvents& events)
        : runner_(runner), events_(events) {}
    void runCommand(std::string_view commandLine) override;

    // A command that has not finished after this long is waited for with the window kept up.
    static constexpr int QuickCommandMilliseconds = 20;

  private:
    CommandRunner& runner_;
    SdlEvents& events_;
};

}  // namespace quorvel::desktop
