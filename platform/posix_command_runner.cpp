#include "platform/posix_command_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/program_end.h"

extern char** environ;

namespace quorvel {

PosixCommandRunner::PosixCommandRunner(PageScreen& screen, PageMemory& memory,
                                       std::string toolsDirectory)
    : screen_(screen), memory_(memory), toolsDirectory_(toolsDirectory) {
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

std::optional<std::vector<std::string>> PosixCommandRunner::plainWords(
    std::string_view commandLine) {
    auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '/' || c == ':' || c == '#' || c == '.' || c == '_' || c == '-';
    };
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= commandLine.size()) {
        std::size_t end = commandLine.find(' ', start);
        if (end == std::string_view::npos)
            end = commandLine.size();
        std::string_view word = commandLine.substr(start, end - start);
        // An empty word is a doubled or trailing blank; '#' opening a word starts a comment.
        if (word.empty() || word.front() == '#' || !std::all_of(word.begin(), word.end(), plain))
            return std::nullopt;
        words.emplace_back(word);
        start = end + 1;
    }
    return words;
}

std::string PosixCommandRunner::ownCommand(const std::string& name) const {
    if (toolsDirectory_.empty() || name.find('/') != std::string::npos)
        return {};
    std::string path = toolsDirectory_ + "/" + name;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

void PosixCommandRunner::runCommand(std::string_view commandLine) {
    if (std::optional<std::vector<std::string>> words = plainWords(commandLine)) {
        if (std::string program = ownCommand(words->front()); !program.empty()) {
            std::vector<char*> arguments;
            for (std::string& word : *words)
                arguments.push_back(word.data());
            arguments.push_back(nullptr);
            // Our own command vanished or cannot run: like a command the shell cannot find,
            // this is not noticed.
            spawnAndWait(program.c_str(), arguments.data());
            return;
        }
    }
    std::string line(commandLine);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* arguments[] = {shell, dashC, line.data(), nullptr};
    if (int error = spawnAndWait(shell, arguments); error != 0) {
        throw FatalError(std::string("command interpreter error: cannot start /bin/sh: ") +
                         std::strerror(error));
    }
}

int PosixCommandRunner::spawnAndWait(const char* program, char* const arguments[]) {
    const int page = screen_.drawingPage();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto a different number clears close-on-exec on the copy only.
    posix_spawn_file_actions_adddup2(&actions, memory_.descriptor(page), PageDescriptor);

    pid_t child = 0;
    int error =
        posix_spawn(&child, program, &actions, nullptr, arguments, environmentPointers_.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    screen_.notePageWritten(page);
    return 0;
}

}  // namespace quorvel
