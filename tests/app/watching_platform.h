#pragma once

#include <functional>
#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/test_machine.h"

namespace quorvel::testing {

// Services that pass every call on to a test machine and let a test look at the screen at the
// moments that matter: before each key read and after each command run.
class WatchingKeyboard final : public Keyboard {
  public:
    WatchingKeyboard(Keyboard& inner, std::function<void(bool waiting)> beforeRead)
        : inner_(inner), beforeRead_(std::move(beforeRead)) {}
    std::string waitKey() override {
        beforeRead_(true);
        return inner_.waitKey();
    }
    std::string pollKey() override {
        beforeRead_(false);
        return inner_.pollKey();
    }

  private:
    Keyboard& inner_;
    std::function<void(bool)> beforeRead_;
};

class WatchingCommandRunner final : public CommandRunner {
  public:
    WatchingCommandRunner(CommandRunner& inner, std::function<void(std::string_view)> afterRun)
        : inner_(inner), afterRun_(std::move(afterRun)) {}
    void runCommand(std::string_view commandLine) override {
        inner_.runCommand(commandLine);
        afterRun_(commandLine);
    }

  private:
    CommandRunner& inner_;
    std::function<void(std::string_view)> afterRun_;
};

}  // namespace quorvel::testing
