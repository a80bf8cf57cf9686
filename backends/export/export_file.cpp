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
#include <system_error>
#include <utility>
#include <vector>

#include "machine/drawing_command_system.h"
#include "services/program_end.h"

namespace quorvel::exports {

namespace {

// The files beside their names that are not whole yet, and the names given while every file of
// an export takes its name. A signal handler reads them, so they are changed only while those
// signals are held back.
std::vector<std::string> unfinished;
// Set once every file of the export has its name: a signal then ends an export that wrote all it
// was asked for.
volatile sig_atomic_t allCommitted = 0;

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
    if (allCommitted)
        _exit(0);
    for (const std::string& temporary : unfinished)
        unlink(temporary.c_str());
    endRunningCommand();
    constexpr std::string_view message = "quorvel: export stopped; nothing more was written\n";
    if (write(STDERR_FILENO, message.data(), message.size()) < 0) {
        // Nothing is left to report it to.
    }
    _exit(1);
}

// A name the file system does not know yet, beside the target: the same file system, so a
// rename gives the target its new file at once.
std::string besideTarget(const std::string& target, std::string_view what) {
    return target + "." + std::string(what) + "-" + std::to_string(getpid());
}

}  // namespace

std::string exportTarget(const std::string& path) {
    // Through symbolic links, also to a file that does not exist yet, to the file they lead to,
    // so the link stays and its file is written. A loop of links is left to fail on its own.
    std::filesystem::path target = path;
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, error); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // The folder as the file system names it (as far as it exists), so that every spelling of
    // one file, new or not, gives one name.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::filesystem::path canonicalFolder = std::filesystem::weakly_canonical(folder, error);
    if (error || target.filename().empty())
        return target.lexically_normal().string();
    return (canonicalFolder / target.filename()).string();
}

ExportFile::ExportFile(std::string path) : path_(std::move(path)) {
    if (path_.empty())
        fail("no file name");
    target_ = exportTarget(path_);
    struct stat status {};
    if (stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        fail(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    temporary_ = besideTarget(target_, "new");
    SignalsHeld held;
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        fail(std::strerror(errno));
    unfinished.push_back(temporary_);
}

void ExportFile::removeWhenInterrupted() {
    allCommitted = 0;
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

void ExportFile::makeDurable() {
    // A full disk or a network file system may refuse the data only now.
    if (fsync(descriptor_) != 0 && errno != EINVAL)
        fail(std::strerror(errno));
    const int closing = close(std::exchange(descriptor_, -1));
    if (closing != 0 && errno != EINTR)
        fail(std::strerror(errno));
}

void ExportFile::fail(const std::string& reason) const {
    throw FatalError("export error: cannot write " + path_ + ": " + reason);
}

void commitAll(const std::vector<ExportFile*>& files) {
    // First every file is made durable, the slow part, during which a signal or a failure still
    // removes them all. Then each takes its name with the signals held back, so that an export
    // never ends with some of its files written: a file it replaces is kept aside until every
    // name is given, and put back if one cannot be.
    for (ExportFile* file : files)
        file->makeDurable();
    struct Renamed {
        ExportFile* file;
        std::string keptAside;  // empty when the target did not exist
    };
    std::vector<Renamed> renamed;
    SignalsHeld held;
    auto undo = [&] {
        for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
            if (it->keptAside.empty())
                unlink(it->file->target_.c_str());
            else
                std::rename(it->keptAside.c_str(), it->file->target_.c_str());
        }
    };
    for (ExportFile* file : files) {
        Renamed done{file, {}};
        struct stat status {};
        if (stat(file->target_.c_str(), &status) == 0) {
            // Only a file is replaced, as when the export began.
            if (!S_ISREG(status.st_mode)) {
                undo();
                file->fail(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
            }
            done.keptAside = besideTarget(file->target_, "old");
            // A file system without hard links has the old file moved aside instead; the signals
            // are held, so nothing sees the moment its name is free.
            if (link(file->target_.c_str(), done.keptAside.c_str()) != 0 &&
                std::rename(file->target_.c_str(), done.keptAside.c_str()) != 0) {
                const int error = errno;
                undo();
                file->fail(std::strerror(error));
            }
        }
        if (std::rename(file->temporary_.c_str(), file->target_.c_str()) != 0) {
            const int error = errno;
            if (!done.keptAside.empty())
                std::rename(done.keptAside.c_str(), file->target_.c_str());
            undo();
            file->fail(std::strerror(error));
        }
        renamed.push_back(std::move(done));
    }
    for (const Renamed& done : renamed) {
        if (!done.keptAside.empty())
            unlink(done.keptAside.c_str());
        done.file->committed_ = true;
        forget(done.file->temporary_);
    }
    allCommitted = 1;
}

}  // namespace quorvel::exports
