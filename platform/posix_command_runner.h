#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_runner.h"

namespace quorvel {

class PageMemory;
class PageScreen;

// Runs a command line through /bin/sh -c with the game's own drawing commands first on PATH and
// the drawing page handed over as QUORVEL_PAGE=/proc/self/fd/N.
//
// A line that names one of our own drawing commands followed by plain words (letters, digits and
// / : # . _ - between single spaces) means nothing more to the shell than "run that program with
// these arguments", so it is started directly, without a shell: start-up runs 59 of them, and the
// shell would double their cost. Every other line goes to the shell.
class PosixCommandRunner final : public CommandRunner {
  public:
    PosixCommandRunner(PageScreen& screen, PageMemory& memory, std::string toolsDirectory);

    void runCommand(std::string_view commandLine) override;

    // The descriptor the drawing page has in the command; the shell leaves it alone.
    static constexpr int PageDescriptor = 3;

    // The words of a line that can be run without a shell, or nothing.
    static std::optional<std::vector<std::string>> plainWords(std::string_view commandLine);

  private:
    // Runs the program with the page handed over and waits for it; the spawn error, or 0.
    int spawnAndWait(const char* program, char* const arguments[]);
    std::string ownCommand(const std::string& name) const;

    PageScreen& screen_;
    PageMemory& memory_;
    std::string toolsDirectory_;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
};

}  // namespace quorvel
