#include "posix/posix_command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "machine/executable_location.h"
#include "machine/plain_command_words.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "services/program_end.h"

extern char** environ;

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

// The process group of the command running now, or 0. A signal handler can reach only
// process-wide state, so this one value lives outside the runner.
std::atomic<pid_t> runningGroup{0};

constexpr std::chrono::milliseconds WhileWaitingStep{20};

bool isDrawingCommandName(std::string_view name) {
    return std::find(DrawingCommandNames.begin(), DrawingCommandNames.end(), name) !=
           DrawingCommandNames.end();
}

// The shell sees an absolute path where a line names one of our drawing commands, so it never
// looks for them on PATH.
std::string withOwnCommandPath(std::string_view line, const std::string& toolsDirectory) {
    for (std::string_view name : DrawingCommandNames) {
        if (!line.starts_with(name))
            continue;
        const std::string_view rest = line.substr(name.size());
        if (!rest.empty() && std::string_view(" \t\n;&|<>()").find(rest.front()) == rest.npos)
            continue;
        std::string quoted = "'";
        for (char c : toolsDirectory + "/" + std::string(name))
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'" + std::string(rest);
    }
    return std::string(line);
}

// The player's PATH without its empty and relative entries, which name the current directory
// or places below it; the drawing commands' folder comes first.
std::string commandPath(const std::string& toolsDirectory, std::string_view playerPath) {
    std::string entries = toolsDirectory;
    bool playerEntries = false;
    for (;;) {
        const std::size_t colon = playerPath.find(':');
        const std::string_view entry = playerPath.substr(0, colon);
        if (entry.starts_with('/')) {
            if (!entries.empty())
                entries += ':';
            entries += entry;
            playerEntries = true;
        }
        if (colon == std::string_view::npos)
            break;
        playerPath.remove_prefix(colon + 1);
    }
    if (!playerEntries)
        entries +=
            entries.empty() ? "/usr/local/bin:/usr/bin:/bin" : ":/usr/local/bin:/usr/bin:/bin";
    return "PATH=" + entries;
}

// Keeps this thread, and a drawing command started meanwhile, on the processor it is on while it
// lives. Starting a command and waiting for its end are hand-overs between two processes that
// never run at once: on one processor each is a plain switch, while the scheduler, left to
// itself, starts the new process on an idle processor, moves it again at exec and wakes the
// waiting one on yet another, which on a virtual machine costs a good part of a drawing
// command's run. Only our own drawing commands are kept here: they end within a millisecond
// and start nothing.
class StayOnThisProcessor {
  public:
    StayOnThisProcessor() {
        const int here = sched_getcpu();
        if (here < 0 || sched_getaffinity(0, sizeof allowed_, &allowed_) != 0)
            return;
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(here, &only);
        kept_ = sched_setaffinity(0, sizeof only, &only) == 0;
    }
    ~StayOnThisProcessor() {
        if (kept_)
            sched_setaffinity(0, sizeof allowed_, &allowed_);
    }
    StayOnThisProcessor(const StayOnThisProcessor&) = delete;
    StayOnThisProcessor& operator=(const StayOnThisProcessor&) = delete;

  private:
    cpu_set_t allowed_;
    bool kept_ = false;
};

// The signals this program handles or ignores; a command gets their default handling back.
constexpr std::array<int, 4> OwnSignals{SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Starts the program as the leader of a process group of its own, so that it and everything it
// starts can be ended together, with the page on descriptor 3, the default handling of the
// program's own signals and no blocked signals; notes the group before any signal that ends the
// program can come, so the command is never left behind. Returns 0 or the reason it could not
// start.
//
// vfork and exec rather than posix_spawn: glibc's posix_spawn maps a fresh stack for every start
// and looks over all 64 signals in the child, which together cost start-up's 59 runs a good
// part of its time. Between vfork and exec the child makes only system calls, with every signal
// blocked until its handlers are the defaults.
int startCommand(const char* program, char* const arguments[], char* const environment[],
                 int pageDescriptor, pid_t* started) {
    volatile int execError = 0;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const pid_t child = vfork();
    if (child == 0) {
        // dup2 onto a different number clears close-on-exec on the copy only.
        constexpr int handedOver = PosixCommandRunner::PageDescriptor;
        if (pageDescriptor == handedOver)
            fcntl(handedOver, F_SETFD, 0);
        else
            dup2(pageDescriptor, handedOver);
        setpgid(0, 0);
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        for (int signal : OwnSignals)
            sigaction(signal, &defaults, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(program, arguments, environment);
        execError = errno;
        _exit(127);
    }
    const int error = child < 0 ? errno : execError;
    if (error == 0)
        runningGroup.store(child);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (child > 0 && error != 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    *started = child;
    return error;
}

void endGroup(pid_t group) {
    if (group > 0)
        kill(-group, SIGKILL);
}

// Reaps the command's first process, whose group has been ended already; whether it had ended
// by itself with status 0.
bool reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void endRunningCommand() noexcept {
    endGroup(runningGroup.load());
}

PosixCommandRunner::PosixCommandRunner(PageScreen& screen, PageMemory& memory,
                                       std::string toolsDirectory,
                                       std::chrono::milliseconds timeLimit)
    : screen_(screen), memory_(memory), toolsDirectory_(toolsDirectory), timeLimit_(timeLimit) {
    // The environment is put together once: the commands see the player's environment with our
    // drawing commands' directory in front of PATH and the page named by a fixed descriptor.
    std::string_view playerPath;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable(*entry);
        if (variable.starts_with("PATH="))
            playerPath = variable.substr(5);
        else if (!variable.starts_with("QUORVEL_PAGE="))
            environment_.emplace_back(variable);
    }
    environment_.push_back(commandPath(toolsDirectory, playerPath));
    environment_.push_back("QUORVEL_PAGE=/proc/self/fd/" + std::to_string(PageDescriptor));
    for (std::string& variable : environment_)
        environmentPointers_.push_back(variable.data());
    environmentPointers_.push_back(nullptr);
    // Our drawing commands read nothing but the page; the kernel copies every variable into each
    // of start-up's 59 runs, and the player's whole environment made that a noticeable cost.
    drawingEnvironmentPointers_ = {environment_[environment_.size() - 2].data(),
                                   environment_.back().data(), nullptr};
}

std::string PosixCommandRunner::ownCommand(const std::string& name) const {
    if (toolsDirectory_.empty() || name.find('/') != std::string::npos)
        return {};
    std::string path = toolsDirectory_ + "/" + name;
    if (isDrawingCommandName(name))
        return path;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

void PosixCommandRunner::runCommand(std::string_view commandLine) {
    lastSucceeded_ = false;
    if (std::optional<std::vector<std::string>> words = plainCommandWords(commandLine)) {
        std::string program = ownCommand(words->front());
        if (!program.empty()) {
            std::vector<char*> arguments;
            for (std::string& word : *words)
                arguments.push_back(word.data());
            arguments.push_back(nullptr);
            // Our own command vanished or cannot run: like a command the shell cannot find,
            // this is not noticed.
            if (isDrawingCommandName(words->front())) {
                const StayOnThisProcessor together;
                spawnAndWait(program.c_str(), arguments.data(), drawingEnvironmentPointers_.data());
            } else {
                spawnAndWait(program.c_str(), arguments.data(), environmentPointers_.data());
            }
            return;
        }
        // Without a folder of drawing commands there is nothing to run them from.
        if (isDrawingCommandName(words->front()))
            return;
    }
    std::string line = toolsDirectory_.empty() ? std::string(commandLine)
                                               : withOwnCommandPath(commandLine, toolsDirectory_);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* arguments[] = {shell, dashC, line.data(), nullptr};
    if (int error = spawnAndWait(shell, arguments, environmentPointers_.data()); error != 0) {
        throw FatalError(std::string("command interpreter error: cannot start /bin/sh: ") +
                         std::strerror(error));
    }
}

int PosixCommandRunner::spawnAndWait(const char* program, char* const arguments[],
                                     char* const environment[]) {
    const int page = screen_.drawingPage();
    pid_t child = 0;
    if (const int error =
            startCommand(program, arguments, environment, memory_.descriptor(page), &child);
        error != 0) {
        return error;
    }

    try {
        awaitEnd(child);
    } catch (...) {
        endGroup(child);
        reap(child);
        runningGroup.store(0);
        throw;
    }
    endGroup(child);
    lastSucceeded_ = reap(child);
    runningGroup.store(0);
    screen_.notePageWritten(page);
    return 0;
}

void PosixCommandRunner::awaitEnd(int child) {
    const Clock::time_point deadline = Clock::now() + timeLimit_;
    // A descriptor that becomes readable when the process ends lets us sleep until then; the
    // process stays unreaped until its group has been ended, so the group's number stays ours.
#ifdef SYS_pidfd_open
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    const int ended = -1;
#endif
    for (;;) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            break;
        const auto step = whileWaiting_ ? std::min(remaining, WhileWaitingStep) : remaining;
        bool done = false;
        if (ended >= 0) {
            pollfd watch{ended, POLLIN, 0};
            done = poll(&watch, 1, static_cast<int>(step.count())) > 0;
        } else {
            // Kernels before 5.3 (and systems without pidfds) cannot wait for a process with a
            // timeout: look every few milliseconds instead.
            siginfo_t info{};
            done =
                waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == child;
            if (!done) {
                const timespec pause{0, 2'000'000};
                nanosleep(&pause, nullptr);
            }
        }
        if (done)
            break;
        if (whileWaiting_) {
            try {
                whileWaiting_();
            } catch (...) {
                if (ended >= 0)
                    close(ended);
                throw;
            }
        }
    }
    if (ended >= 0)
        close(ended);
}

}  // namespace quorvel
