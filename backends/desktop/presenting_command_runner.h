#pragma once

#include <string_view>

#include "services/command_runner.h"

namespace quorvel::realtime {
class YieldPoint;
}

namespace quorvel::desktop {

// Runs drawing commands so that the window never waits for them. A command holds the game, so
// what the game drew before it is on view before it starts (start-up's "Please Wait....." before
// the first of its drawing commands); while it runs, the runner it wraps calls back every few
// milliseconds (see app/run_window.cpp), and the window's events are handled then, so it keeps its
// picture and takes keys.
class PresentingCommandRunner final : public CommandRunner {
  public:
    PresentingCommandRunner(CommandRunner& runner, realtime::YieldPoint& yield)
        : runner_(runner), yield_(yield) {}
    void runCommand(std::string_view commandLine) override;

  private:
    CommandRunner& runner_;
    realtime::YieldPoint& yield_;
};

}  // namespace quorvel::desktop
