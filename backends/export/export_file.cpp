#include "backends/export/export_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "posix/posix_command_runner.h"
#include "services/program_end.h"

namespace quorvel::exports {

namespace {

// The files beside their names that are not whole yet. A signal handler reads the list, so it is
// changed only while those signals are held back.
std::vector<std::string> unfinished;

class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

void forget(const std::string& temporary) {
    SignalsHeld held;
    unfinished.erase(std::remove(unfinished.begin(), unfinished.end(), temporary),
                     unfinished.end());
}

void removeUnfinishedAndEnd(int) {
    for (const std::string& temporary : unfinished)
        unlink(temporary.c_str());
    endRunningCommand();
    constexpr std::string_view message = "quorvel: export stopped; nothing more was written\n";
    if (write(STDERR_FILENO, message.data(), message.size()) < 0) {
        // Nothing is left to report it to.
    }
    _exit(1);
}

// The file a name stands for: through symbolic links, the file they lead to, so the link stays.
std::string resolvedTarget(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

ExportFile::ExportFile(std::string path) : path_(std::move(path)) {
    if (path_.empty())
        fail("no file name");
    target_ = resolvedTarget(path_);
    struct stat status {};
    if (stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        fail(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    temporary_ = target_ + ".new-" + std::to_string(getpid());
    SignalsHeld held;
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        fail(std::strerror(errno));
    unfinished.push_back(temporary_);
}

void ExportFile::removeWhenInterrupted() {
    struct sigaction action {};
    action.sa_handler = removeUnfinishedAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

ExportFile::~ExportFile() {
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_) {
        unlink(temporary_.c_str());
        forget(temporary_);
    }
}

void ExportFile::commit() {
    // A full disk or a network file system may refuse the data only now.
    if (fsync(descriptor_) != 0 && errno != EINVAL)
        fail(std::strerror(errno));
    const int closing = close(std::exchange(descriptor_, -1));
    if (closing != 0 && errno != EINTR)
        fail(std::strerror(errno));
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(std::strerror(errno));
    committed_ = true;
    forget(temporary_);
}

void ExportFile::fail(const std::string& reason) const {
    throw FatalError("export error: cannot write " + path_ + ": " + reason);
}

}  // namespace quorvel::exports
