// The real program in a window, for tests: under Xvfb, with keys sent by xdotool and the window
// captured by ImageMagick's import.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_machine.h"

extern char** environ;

namespace quorvel::window_testing {

using quorvel::testing::onPath;
using quorvel::testing::readFile;
using quorvel::testing::runQuorvel;
using quorvel::testing::TemporaryFolder;
using namespace std::chrono_literals;

inline bool underXvfb() {
    return std::getenv("QUORVEL_UNDER_XVFB") != nullptr;
}

// Runs the current test again in a child process under its own Xvfb server, with the dummy audio
// driver, and fails with the child's output if the test failed there.
inline void runCurrentTestUnderXvfb() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    TemporaryFolder scratch;
    const std::string output = scratch.file("output.txt");
    // Each test starts its search for a free server number in a place of its own, so that tests
    // run side by side do not race for the same one.
    const int firstServer = 100 + static_cast<int>(getpid() % 800) * 5;
    const std::string command =
        "xvfb-run -a -n " + std::to_string(firstServer) +
        " -s '-screen 0 1280x1024x24' env QUORVEL_UNDER_XVFB=1 SDL_AUDIODRIVER=dummy '" + self +
        "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "' > '" + output +
        "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "under Xvfb:\n"
                                                               << readFile(output);
}

#define RUN_UNDER_XVFB()                                                                  \
    do {                                                                                  \
        if (!underXvfb()) {                                                               \
            if (!onPath("xvfb-run") || !onPath("xdotool") || !onPath("import")) {         \
                if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)               \
                    FAIL() << "xvfb-run, xdotool and import are needed for window tests"; \
                GTEST_SKIP() << "xvfb-run, xdotool or import is not installed";           \
            }                                                                             \
            runCurrentTestUnderXvfb();                                                    \
            return;                                                                       \
        }                                                                                 \
    } while (0)

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    bool operator==(const RgbImage&) const = default;
};

inline RgbImage readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbImage result;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

inline int differingPixels(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x)
            count += a.at(x, y) != b.at(x, y);
    }
    return count;
}

using quorvel::testing::commandOutput;

// A copy of the program and its drawing commands in the folder, whose STAND is a shell script
// that runs the lines given and then the real STAND with the same arguments. Returns the path of
// the copy's quorvel.
inline std::string programWithStandWrapped(const TemporaryFolder& folder,
                                           const std::string& lines) {
    namespace fs = std::filesystem;
    const fs::path real = fs::path(quorvel::testing::quorvelBinary()).parent_path().parent_path();
    const fs::path commands = fs::path(folder.path) / "copy/libexec/quorvel";
    fs::create_directories(fs::path(folder.path) / "copy/bin");
    fs::create_directories(commands);
    fs::copy_file(quorvel::testing::quorvelBinary(), fs::path(folder.path) / "copy/bin/quorvel");
    for (const char* name : {"quorvel-window", "CLIPS"})
        fs::copy_file(real / "libexec/quorvel" / name, commands / name);
    const fs::path stand = commands / "STAND";
    std::ofstream(stand) << "#!/bin/sh\n"
                         << lines << "exec '" << (real / "libexec/quorvel/STAND").string()
                         << "' \"$@\"\n";
    fs::permissions(stand, fs::perms::owner_all);
    return (fs::path(folder.path) / "copy/bin/quorvel").string();
}

// The quorvel program in its window.
class GameWindow {
  public:
    // The window is the one whose title matches the pattern: the game's own, unless a replay is
    // watched.
    GameWindow(const std::string& folder, std::vector<std::string> arguments,
               const std::string& program = quorvel::testing::quorvelBinary(),
               const std::string& title = "^Quorvel$")
        : folder_(folder) {
        std::vector<std::string> words{program, "--printer", folder + "/printer.txt"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = quorvel::testing::nullTerminated(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        // Under the leak checker, a library that SDL loads and unloads again leaves a few hundred
        // bytes behind that cannot be traced to any module; it must not turn the exit status.
        // What the window remembers between runs is kept in the test's folder.
        std::vector<std::string> variables{"LSAN_OPTIONS=exitcode=0",
                                           "XDG_CONFIG_HOME=" + folder + "/config"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (!text.starts_with("LSAN_OPTIONS=") && !text.starts_with("XDG_CONFIG_HOME="))
                variables.emplace_back(*variable);
        }
        std::vector<char*> envp = quorvel::testing::nullTerminated(variables);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        std::istringstream found(
            commandOutput("timeout 20 xdotool search --sync --onlyvisible --name '" + title + "'"));
        found >> window_;
        if (!window_.empty())
            std::system(("xdotool windowfocus --sync " + window_).c_str());
    }
    ~GameWindow() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool open() const { return pid_ > 0 && !window_.empty(); }
    // The window's X id, as xdotool names it.
    const std::string& windowId() const { return window_; }
    // The files the program has mapped: its libraries among them.
    std::string mappings() const { return readFile("/proc/" + std::to_string(pid_) + "/maps"); }
    std::string standardError() const { return readFile(folder_ + "/stderr.txt"); }

    void press(const std::vector<std::string>& keys) {
        std::string command = "xdotool key --delay 40";
        for (const std::string& key : keys)
            command += " " + key;
        std::system(command.c_str());
    }

    // Waits until the window's title matches the pattern; false if it does not within 30 seconds.
    bool waitForTitle(const std::string& pattern) {
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms)) {
            const std::string found =
                commandOutput("xdotool search --onlyvisible --name '" + pattern + "'");
            if (found.find(window_) != std::string::npos)
                return true;
        }
        return false;
    }

    void resize(int width, int height) {
        std::system(("xdotool windowsize --sync " + window_ + " " + std::to_string(width) + " " +
                     std::to_string(height))
                        .c_str());
    }

    // Gives the keyboard to the root window, as another window taking it would.
    void loseFocus() {
        std::istringstream root(commandOutput("xdotool search --maxdepth 0 --name ''"));
        std::string id;
        root >> id;
        std::system(("xdotool windowfocus " + id).c_str());
    }

    void focus() { std::system(("xdotool windowfocus --sync " + window_).c_str()); }

    RgbImage capture() {
        const std::string path = folder_ + "/window.png";
        std::filesystem::remove(path);
        std::system(("import -window " + window_ + " png:" + path + " 2>/dev/null").c_str());
        return readPng(path);
    }

    // The window's picture once it equals the expected one, or the last one seen after a while.
    RgbImage waitForPicture(const RgbImage& expected) {
        RgbImage seen;
        for (auto until = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms)) {
            seen = capture();
            if (seen == expected)
                break;
        }
        return seen;
    }

    // The window's picture once it has stopped changing.
    RgbImage steadyPicture() {
        RgbImage last = capture();
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::this_thread::sleep_for(400ms);
            RgbImage now = capture();
            if (now == last && now.width > 0)
                break;
            last = std::move(now);
        }
        return last;
    }

    // Ctrl+C, and the program's exit status.
    int endWithCtrlC() {
        press({"ctrl+c"});
        return exitStatus();
    }

    // The signal sent to the program, and its exit status.
    int endWithSignal(int signal) {
        kill(pid_, signal);
        return exitStatus();
    }

    // The program's exit status once it has ended by itself (128 + the signal that ended it), or
    // -1 when it is still running after ten seconds.
    int exitStatus() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                const int result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                // What the program said is the only clue to an unexpected status.
                if (result != 0)
                    std::fprintf(stderr, "the program ended with %d:\n%s", result,
                                 standardError().c_str());
                return result;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

  private:
    std::string folder_;
    pid_t pid_ = -1;
    std::string window_;
};

// Runs a headless script in the folder; its shots land there too.
inline void runHeadless(const TemporaryFolder& folder, const std::string& script) {
    const std::string path = folder.file("reference.txt");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(script.c_str(), file);
    std::fclose(file);
    const quorvel::testing::RunResult result = runQuorvel(
        {"--headless", "--script", path, "--printer", folder.file("printer.txt")}, folder.path);
    ASSERT_EQ(result.status, 0) << result.standardError;
}

// A program started for the test and ended with it.
class Helper {
  public:
    explicit Helper(std::vector<std::string> words, int handedOver = -1) {
        std::vector<char*> argv = quorvel::testing::nullTerminated(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (handedOver >= 0)
            posix_spawn_file_actions_adddup2(&actions, handedOver, 3);
        posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Helper() { stop(); }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
};

// Waits, a bounded while, until the check holds.
template <typename Check>
bool eventually(Check check) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (check())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

#define REQUIRE_OPENBOX()                                                                \
    do {                                                                                 \
        if (!onPath("openbox") || !onPath("xprop") || !onPath("xwininfo")) {             \
            if (std::getenv("QUORVEL_REQUIRE_WINDOW_TESTS") != nullptr)                  \
                FAIL() << "openbox, xprop and xwininfo are needed for this window test"; \
            GTEST_SKIP() << "openbox, xprop or xwininfo is not installed";               \
        }                                                                                \
    } while (0)

// Openbox, a small window manager that follows the ICCCM and EWMH as the big desktops do, on the
// display DISPLAY names, once it has taken over as the window manager.
inline std::unique_ptr<Helper> startOpenbox() {
    auto manager = std::make_unique<Helper>(std::vector<std::string>{
        "openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"});
    const bool started = eventually([] {
        return commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
               std::string::npos;
    });
    return started ? std::move(manager) : nullptr;
}

}  // namespace quorvel::window_testing
