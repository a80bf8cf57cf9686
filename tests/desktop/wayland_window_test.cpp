// The real program as a client of a Weston of its own: its window gets a title bar from libdecor's
// plugin, and the terminal sees only the game's own lines, none from the libraries beneath SDL.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/test_machine.h"

extern char** environ;

namespace quorvel {
namespace {

using testing::onPath;
using testing::readFile;
using testing::TemporaryFolder;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// This process's environment without the named variables, followed by the given ones.
std::vector<std::string> environmentWith(const std::vector<std::string>& dropped,
                                         const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        bool drop = false;
        for (const std::string& name : dropped)
            drop = drop || text.starts_with(name + "=");
        if (!drop)
            variables.emplace_back(text);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

// A program started with its output in files and an environment of its own. With its own process
// group, whatever it starts in turn can be ended with it.
class Child {
  public:
    // A passed descriptor becomes the program's descriptor 3.
    Child(std::vector<std::string> words, std::vector<std::string> variables,
          const std::string& folder, const std::string& outputPath, const std::string& errorPath,
          int passed = -1) {
        std::vector<char*> argv = testing::nullTerminated(words);
        std::vector<char*> envp = testing::nullTerminated(variables);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (passed >= 0)
            posix_spawn_file_actions_adddup2(&actions, passed, 3);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !endWith(SIGTERM, 5s)) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0)
            return false;
        // Looked at without reaping it, so that its group's number stays its own until the rest
        // of the group is ended.
        siginfo_t info{};
        if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_)
            return true;
        kill(-pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return false;
    }
    // How it ended: its exit status, or 128 and the signal's number.
    std::optional<int> status() const { return status_; }

    // Sends the signal and waits a while for the end; false if it is still running.
    bool endWith(int signal, Clock::duration patience) {
        if (!running())
            return true;
        kill(pid_, signal);
        for (const auto until = Clock::now() + patience; Clock::now() < until;
             std::this_thread::sleep_for(50ms)) {
            if (!running())
                return true;
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Waits for a name to appear in a folder, woken by inotify rather than by looking again and again.
bool waitForName(const std::string& folder, const std::string& name, Child& owner,
                 Clock::duration patience) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0)
        return false;
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    const std::string path = folder + "/" + name;
    bool found = false;
    for (const auto until = Clock::now() + patience; Clock::now() < until && owner.running();) {
        if (access(path.c_str(), F_OK) == 0) {
            found = true;
            break;
        }
        // Woken by any new name there; the timeout only notices an owner that has died.
        pollfd event{watch, POLLIN, 0};
        if (poll(&event, 1, 200) > 0) {
            char drained[4096];
            [[maybe_unused]] const ssize_t ignored = read(watch, drained, sizeof drained);
        }
    }
    close(watch);
    return found;
}

// An X server of its own for Weston to show its desktop in. Xvfb picks a free display number
// itself and names it on a pipe once it takes connections, so servers started side by side never
// race for one.
class PrivateXServer {
  public:
    explicit PrivateXServer(const TemporaryFolder& folder) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        child_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp",
                                                "-screen", "0", "1600x1200x24"},
                       environmentWith({}, {}), folder.path, "/dev/null", folder.file("xvfb.log"),
                       ends[1]);
        close(ends[1]);
        std::string number;
        for (const auto until = Clock::now() + 20s; Clock::now() < until && child_->running();) {
            pollfd event{ends[0], POLLIN, 0};
            if (poll(&event, 1, 200) <= 0)
                continue;
            char text[16];
            const ssize_t got = read(ends[0], text, sizeof text);
            if (got <= 0)
                break;
            number.append(text, static_cast<std::size_t>(got));
            if (number.find('\n') != std::string::npos)
                break;
        }
        close(ends[0]);
        if (!number.empty() && number.back() == '\n')
            display = ":" + number.substr(0, number.size() - 1);
    }

    bool ready() const { return !display.empty(); }

    std::string display;

  private:
    std::optional<Child> child_;
};

// Weston on a socket of its own, in a runtime folder of its own. Its headless backend has no
// seat, and SDL 2.26 cannot start on a compositor without one, so Weston shows its desktop in a
// window of a private X server instead, whose keyboard and pointer make its seat. The game itself
// sees only the Wayland socket.
class Weston {
  public:
    Weston(const TemporaryFolder& folder, const PrivateXServer& x)
        : runtimeFolder(folder.file("runtime")),
          socket("quorvel-test-" + std::to_string(getpid()) + "-" + std::to_string(++started_)),
          logPath_(folder.file("weston.log")) {
        mkdir(runtimeFolder.c_str(), 0700);
        chmod(runtimeFolder.c_str(), 0700);
        // No weston.ini of the user's, nor a Wayland display of the caller's to nest in.
        child_.emplace(
            std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=" + socket,
                                     "--idle-time=0", "--no-config", "--use-pixman", "--width=1280",
                                     "--height=1024"},
            environmentWith({"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"},
                            {"XDG_RUNTIME_DIR=" + runtimeFolder, "DISPLAY=" + x.display}),
            folder.path, folder.file("weston.out"), logPath_);
        ready_ = child_->pid() > 0 && waitForName(runtimeFolder, socket, *child_, 20s);
    }

    bool ready() const { return ready_; }
    std::string log() const { return readFile(logPath_); }

    const std::string runtimeFolder;
    const std::string socket;

  private:
    inline static std::atomic<int> started_{0};
    std::string logPath_;
    std::optional<Child> child_;
    bool ready_ = false;
};

// Skips the test when there is no Weston to be had here, and fails instead where the tests that
// need a window are required.
#define START_WESTON(weston, folder)                                                       \
    if (!onPath("weston") || !onPath("Xvfb")) {                                            \
        if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)                        \
            FAIL() << "weston and Xvfb are needed for the Wayland window tests";           \
        GTEST_SKIP() << "weston or Xvfb is not installed (scripts/install-deps test)";     \
    }                                                                                      \
    PrivateXServer weston##X(folder);                                                      \
    if (!weston##X.ready()) {                                                              \
        if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)                        \
            FAIL() << "Xvfb did not start:\n" << readFile(folder.file("xvfb.log"));        \
        GTEST_SKIP() << "Xvfb did not start here:\n" << readFile(folder.file("xvfb.log")); \
    }                                                                                      \
    Weston weston(folder, weston##X);                                                      \
    if (!weston.ready()) {                                                                 \
        if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)                        \
            FAIL() << "weston did not start:\n" << weston.log();                           \
        GTEST_SKIP() << "weston did not start here; its log:\n" << weston.log();           \
    }

// The quorvel program as a Wayland client of the server, with nothing to fall back on.
class WaylandGame {
  public:
    WaylandGame(const TemporaryFolder& folder, const Weston& weston,
                const std::vector<std::string>& sound)
        : outputPath_(folder.file("stdout.txt")),
          errorPath_(folder.file("stderr.txt")),
          child_({testing::quorvelBinary(), "--printer", folder.file("printer.txt")},
                 environment(folder, weston, sound), folder.path, outputPath_, errorPath_) {}

    Child& process() { return child_; }
    std::string mappings() const {
        return readFile("/proc/" + std::to_string(child_.pid()) + "/maps");
    }
    std::string standardOutput() const { return readFile(outputPath_); }
    std::string standardError() const { return readFile(errorPath_); }

    // Waits, while the program runs, until its mapped files hold all the names.
    bool waitForMapped(const std::vector<std::string>& names, Clock::duration patience) {
        for (const auto until = Clock::now() + patience; Clock::now() < until;
             std::this_thread::sleep_for(100ms)) {
            if (!child_.running())
                return false;
            const std::string maps = mappings();
            bool all = true;
            for (const std::string& name : names)
                all = all && maps.find(name) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

  private:
    static std::vector<std::string> environment(const TemporaryFolder& folder, const Weston& weston,
                                                const std::vector<std::string>& sound) {
        std::vector<std::string> added{
            "WAYLAND_DISPLAY=" + weston.socket, "XDG_RUNTIME_DIR=" + weston.runtimeFolder,
            "XDG_CONFIG_HOME=" + folder.file("config"), "SDL_VIDEODRIVER=wayland",
            // Under the leak checker, libraries that SDL loads and
            // unloads leave bytes behind that no module owns; they
            // must not turn the exit status.
            "LSAN_OPTIONS=exitcode=0"};
        added.insert(added.end(), sound.begin(), sound.end());
        return environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                                "XDG_CONFIG_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                                "SDL_RENDER_DRIVER", "ALSA_CONFIG_PATH", "LSAN_OPTIONS"},
                               added);
    }

    std::string outputPath_;
    std::string errorPath_;
    Child child_;
};

// The lines of the text that are not the program's own.
std::vector<std::string> foreignLines(const std::string& text) {
    std::vector<std::string> foreign;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && !line.starts_with("quorvel: "))
            foreign.push_back(line);
    }
    return foreign;
}

struct SoundCase {
    std::vector<std::string> environment;
    const char* saidOnce;  // how the game's one line starts, if it says one
};

TEST(WaylandWindow, HasATitleBarFromLibdecorAndLeavesTheTerminalToTheGame) {
    TemporaryFolder folder;
    START_WESTON(weston, folder);
    // An ALSA with no device it knows of, whatever this machine has: the library complains on
    // standard error as it fails, and the game says only that it plays silently.
    const std::string noAlsaDevice = folder.file("alsa.conf");
    std::ofstream{noAlsaDevice};
    const SoundCase cases[] = {
        {{"SDL_AUDIODRIVER=dummy"}, nullptr},
        {{"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + noAlsaDevice}, "quorvel: no sound ("},
    };
    for (const SoundCase& sound : cases) {
        SCOPED_TRACE(sound.environment[0]);
        std::filesystem::remove_all(folder.file("config"));
        WaylandGame game(folder, weston, sound.environment);
        ASSERT_GT(game.process().pid(), 0) << "cannot start " << testing::quorvelBinary();
        // The title bar is drawn by libdecor's plugin; the font of its title is mapped once the
        // window has been framed and the title written.
        const bool framed =
            game.waitForMapped({"libwayland-client", "libdecor-cairo", "/fonts/"}, 20s);
        EXPECT_TRUE(framed) << "no title bar drawn by a libdecor plugin\n"
                            << game.mappings() << game.standardError();
        // The window is up, and stays up.
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(game.process().running())
            << "ended with " << game.process().status().value_or(-1) << ":\n"
            << game.standardError() << "\nweston:\n"
            << weston.log();
        // A polite kill ends the game at once with status 0.
        ASSERT_TRUE(game.process().endWith(SIGTERM, 10s)) << "still running after SIGTERM";
        EXPECT_EQ(game.process().status(), 0);

        // Nothing of libdecor's, Wayland's or ALSA's own, and the game's line once if at all.
        // (The game's line may name ALSA as the reason; only lines not its own are foreign.)
        const std::string error = game.standardError();
        EXPECT_EQ(foreignLines(error), std::vector<std::string>{}) << error;
        if (sound.saidOnce == nullptr) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
            EXPECT_TRUE(error.starts_with(sound.saidOnce)) << error;
        }
        EXPECT_EQ(game.standardOutput(), "");
    }
}

// The app id names the launcher, quorvel.desktop, so that the desktop shows the window under it.
TEST(WaylandWindow, ItsAppIdIsTheLaunchersName) {
    TemporaryFolder folder;
    START_WESTON(weston, folder);
    // libwayland writes every request the client makes to standard error.
    WaylandGame game(folder, weston, {"SDL_AUDIODRIVER=dummy", "WAYLAND_DEBUG=client"});
    ASSERT_GT(game.process().pid(), 0) << "cannot start " << testing::quorvelBinary();
    std::string error;
    for (const auto until = Clock::now() + 20s;
         Clock::now() < until && error.find("set_app_id(") == std::string::npos;
         std::this_thread::sleep_for(100ms)) {
        error = game.standardError();
    }
    ASSERT_TRUE(game.process().endWith(SIGTERM, 10s));
    const std::size_t at = error.find("set_app_id(");
    ASSERT_NE(at, std::string::npos) << error.substr(0, 2000);
    EXPECT_EQ(error.substr(at, error.find(')', at) - at + 1), "set_app_id(\"quorvel\")");
}

}  // namespace
}  // namespace quorvel
