#include "platform/posix_command_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/program_end.h"

extern char** environ;

namespace quorvel {

PosixCommandRunner::PosixCommandRunner(PageScreen& screen, PageMemory& memory,
                                       std::string toolsDirectory)
    : screen_(screen), memory_(memory) {
    // The environment is put together once: the commands see the player's environment with our
    // drawing commands' directory in front of PATH, so a command of the same name elsewhere is
    // never run instead, and the page named by a fixed descriptor.
    std::string path = "PATH=" + toolsDirectory;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable(*entry);
        if (variable.starts_with("PATH=")) {
            if (variable.size() > 5) {
                path += ':';
                path += variable.substr(5);
            }
        } else if (!variable.starts_with("QUORVEL_PAGE=")) {
            environment_.emplace_back(variable);
        }
    }
    if (path.size() == 5 + toolsDirectory.size())
        path += ":/usr/local/bin:/usr/bin:/bin";
    environment_.push_back(path);
    environment_.push_back("QUORVEL_PAGE=/proc/self/fd/" + std::to_string(PageDescriptor));
    for (std::string& variable : environment_)
        environmentPointers_.push_back(variable.data());
    environmentPointers_.push_back(nullptr);
}

void PosixCommandRunner::runCommand(std::string_view commandLine) {
    const int page = screen_.drawingPage();
    std::string line(commandLine);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* arguments[] = {shell, dashC, line.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto a different number clears close-on-exec on the copy only.
    posix_spawn_file_actions_adddup2(&actions, memory_.descriptor(page), PageDescriptor);

    pid_t child = 0;
    int error =
        posix_spawn(&child, shell, &actions, nullptr, arguments, environmentPointers_.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw FatalError(std::string("command interpreter error: cannot start /bin/sh: ") +
                         std::strerror(error));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    screen_.notePageWritten(page);
}

}  // namespace quorvel
