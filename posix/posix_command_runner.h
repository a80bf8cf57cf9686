#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/drawing_command_system.h"
#include "services/command_runner.h"

namespace quorvel {

class PageMemory;
class PageScreen;

// Runs a command line through /bin/sh -c with the game's own drawing commands first on PATH and
// the drawing page handed over as QUORVEL_PAGE=/proc/self/fd/N.
//
// A line that names a program of the drawing commands' folder followed by plain words (letters,
// digits and / : # . _ - between single spaces) means nothing more to the shell than "run that
// program with these arguments", so it is started directly, without a shell: start-up runs 59 of
// them, and the shell would double their cost. STAND and CLIPS are always taken from that folder,
// never from PATH or the current directory, whatever the line looks like; started directly, they
// see no more of the environment than PATH and QUORVEL_PAGE.
//
// Each command runs in a process group of its own and may take at most the time limit. Once it
// has ended, or been ended for taking too long, whatever it left running is ended too, so no
// command outlives its run and none is left behind when the program ends.
class PosixCommandRunner final : public CommandRunner {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{10'000};

    PosixCommandRunner(PageScreen& screen, PageMemory& memory, std::string toolsDirectory,
                       std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    // The environment's pointers point into the runner's own strings.
    PosixCommandRunner(const PosixCommandRunner&) = delete;
    PosixCommandRunner& operator=(const PosixCommandRunner&) = delete;

    void runCommand(std::string_view commandLine) override;

    // Called every few milliseconds while a command runs, e.g. to keep a window answering. If it
    // throws, the command is ended first and the exception goes on to the caller.
    void setWhileWaiting(std::function<void()> whileWaiting) {
        whileWaiting_ = std::move(whileWaiting);
    }

    // Whether the last command ran to its end within the time limit with status 0; for a caller
    // that needs the drawing it asked for, such as the window's icon.
    bool lastCommandSucceeded() const { return lastSucceeded_; }

    // The descriptor the drawing page has in the command; the shell leaves it alone.
    static constexpr int PageDescriptor = 3;

  private:
    // Runs the program with the page handed over and waits for it; the spawn error, or 0.
    int spawnAndWait(const char* program, char* const arguments[], char* const environment[]);
    // Waits until the command's first process has ended or the time limit has passed.
    void awaitEnd(int child);
    std::string ownCommand(const std::string& name) const;

    PageScreen& screen_;
    PageMemory& memory_;
    std::string toolsDirectory_;
    std::chrono::milliseconds timeLimit_;
    std::function<void()> whileWaiting_;
    bool lastSucceeded_ = false;
    std::vector<std::string> environment_;
    std::vector<char*> environmentPointers_;
    // Only PATH and QUORVEL_PAGE, for STAND and CLIPS.
    std::array<char*, 3> drawingEnvironmentPointers_{};
};

}  // namespace quorvel
