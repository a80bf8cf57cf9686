// The drawing commands as a faulty machine or a stranger would leave them: missing, unrunnable,
// failing, hanging, leaving children behind, painting bytes that are no colours.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/app/guarded_run.h"
#include "tests/support/test_machine.h"

extern char** environ;

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::GuardedResult;
using testing::GuardedRun;
using testing::TemporaryFolder;

namespace fs = std::filesystem;

void writeCommand(const std::string& path, const std::string& body, mode_t mode = 0755) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), mode);
}

// A copy of the program in a folder of its own, so the test decides what drawing commands it
// finds beside it.
class InstalledCopy {
  public:
    InstalledCopy() {
        fs::create_directories(fs::path(folder.path) / "bin");
        fs::create_directories(commands());
        fs::copy_file(testing::quorvelBinary(), program());
        // The window is a program of its own beside the drawing commands.
        const fs::path window = fs::path(testing::quorvelBinary()).parent_path().parent_path() /
                                "libexec/quorvel/quorvel-window";
        if (fs::exists(window))
            fs::copy_file(window, commands() + "/quorvel-window");
    }
    std::string program() const { return folder.file("bin/quorvel"); }
    std::string commands() const { return folder.file("libexec/quorvel"); }
    void addCommand(const std::string& name, const std::string& body, mode_t mode = 0755) {
        writeCommand(commands() + "/" + name, body, mode);
    }
    GuardedRun run(const std::string& script, std::vector<std::string> more = {}) {
        const std::string path = folder.file("script.txt");
        std::ofstream(path) << script;
        std::vector<std::string> arguments{"--headless", "--script", "script.txt", "--printer",
                                           "printer.txt"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        GuardedRun run = testing::quorvelRun(arguments, folder.path);
        run.program = program();
        return run;
    }
    TemporaryFolder folder;
};

// Without both of its own drawing commands the program stops before the title with one line that
// names their folder, in a window as well as headless, and never runs a command of the same name
// from PATH or from the current folder instead.
TEST(DrawingCommandFaultsTest, MissingOrUnrunnableCommandsStopTheProgramBeforeTheTitle) {
    struct Case {
        const char* name;
        bool stand;
        bool clips;
        mode_t standMode;
        const char* reason;
    };
    const Case cases[] = {
        {"none there", false, false, 0755, "STAND: No such file or directory"},
        {"no CLIPS", true, false, 0755, "CLIPS: No such file or directory"},
        {"STAND not executable", true, true, 0644, "STAND: Permission denied"},
    };
    for (const Case& c : cases) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (window ? " in a window" : " headless"));
            InstalledCopy copy;
            if (c.stand)
                copy.addCommand("STAND", "exit 0\n", c.standMode);
            if (c.clips)
                copy.addCommand("CLIPS", "exit 0\n");
            // Strangers' commands on PATH and in the current folder, which an empty PATH entry
            // names.
            TemporaryFolder elsewhere;
            const std::string marker = copy.folder.file("a stranger ran");
            for (const std::string& folder : {elsewhere.path, copy.folder.path}) {
                writeCommand(folder + "/STAND", "touch '" + marker + "'\n");
                writeCommand(folder + "/CLIPS", "touch '" + marker + "'\n");
            }
            GuardedRun run = copy.run("key x\nshot menu.png\nkey 5\n");
            if (window) {
                run.arguments = {};
                run.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
            }
            run.path = elsewhere.path + ":" + std::getenv("PATH") + ":";
            const GuardedResult result = testing::runGuarded(run);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.standardError, "quorvel: cannot run the drawing commands in " +
                                                copy.commands() + ": " + c.reason + "\n");
            EXPECT_FALSE(fs::exists(marker));
            EXPECT_FALSE(fs::exists(copy.folder.file("menu.png")));
        }
    }
}

TEST(DrawingCommandFaultsTest, FailingOrHangingUpCommandsAreNotNoticed) {
    InstalledCopy copy;
    copy.addCommand("STAND", "exit 1\n");
    copy.addCommand("CLIPS", "kill -SEGV $$\n");
    const GuardedResult result = testing::runGuarded(copy.run("key x\nshot menu.png\nkey 5\n"));
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(fs::file_size(copy.folder.file("menu.png")) > 0);
}

// A command that paints its page with bytes above 15 shows what their low four bits say, with no
// error: the shots equal those of commands that paint the colours themselves.
TEST(DrawingCommandFaultsTest, BytesAboveFifteenShowTheirLowFourBits) {
    std::string shots[2];
    const char* bytes[2] = {"\\377\\036", "\\017\\016"};
    for (int i = 0; i < 2; ++i) {
        InstalledCopy copy;
        const std::string paint = std::string("i=0; while [ $i -lt 112000 ]; do printf '") +
                                  bytes[i] + "'; i=$((i+1)); done | dd of=\"$QUORVEL_PAGE\" " +
                                  "conv=notrunc 2>/dev/null\n";
        // Painting the whole page costs time; once is enough, later runs copy the first result.
        copy.addCommand("STAND", "[ -f painted ] && exit 0\n" + paint + "touch painted\n");
        copy.addCommand("CLIPS", "exit 0\n");
        const GuardedResult result =
            testing::runGuarded(copy.run("key x\nshot menu.png\nshot page1.png 1\nkey 5\n"));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.standardError, "");
        shots[i] = testing::readFile(copy.folder.file("page1.png"));
    }
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
}

std::vector<int> readPids(const std::string& path) {
    std::vector<int> pids;
    std::ifstream file(path);
    for (int pid = 0; file >> pid;)
        pids.push_back(pid);
    return pids;
}

// Whether the process has ended (perhaps still a zombie) within a moment.
bool endsSoon(int pid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!testing::processIsRunning(pid))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(DrawingCommandFaultsTest, NothingACommandStartsOutlivesTheProgram) {
    InstalledCopy copy;
    const std::string pids = copy.folder.file("pids.txt");
    copy.addCommand("STAND", "sleep 60 &\necho $! >> '" + pids + "'\n");
    copy.addCommand("CLIPS", "(trap '' HUP TERM; exec sleep 60) &\necho $! >> '" + pids + "'\n");
    const GuardedResult result = testing::runGuarded(copy.run("key x\nkey 5\n"));
    EXPECT_EQ(result.status, 0) << result.standardError;
    const std::vector<int> started = readPids(pids);
    EXPECT_EQ(started.size(), 59u);
    for (int pid : started)
        EXPECT_TRUE(endsSoon(pid)) << pid;
}

// A signal that ends the program while a drawing command hangs ends the command too.
TEST(DrawingCommandFaultsTest, ASignalDuringAHangingCommandLeavesNothingRunning) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        InstalledCopy copy;
        const std::string pids = copy.folder.file("pids.txt");
        copy.addCommand("STAND", "sleep 60 &\necho $! >> '" + pids + "'\necho $$ >> '" + pids +
                                     "'\nexec sleep 60\n");
        copy.addCommand("CLIPS", "exit 0\n");
        std::ofstream(copy.folder.file("script.txt")) << "key x 5\n";
        std::vector<std::string> words{copy.program(), "--headless",
                                       "--script",     copy.folder.file("script.txt"),
                                       "--printer",    copy.folder.file("printer.txt")};
        std::vector<char*> argv = testing::nullTerminated(words);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        for (int wait = 0; wait < 1000 && readPids(pids).size() < 2; ++wait)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(readPids(pids).size(), 2u);
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (int pid : readPids(pids))
            EXPECT_TRUE(endsSoon(pid)) << pid;
    }
}

// In the window, Ctrl+C typed while a drawing command hangs ends the program at once, with the
// command: the window goes on answering while the command runs.
TEST(DrawingCommandFaultsTest, CtrlCInTheWindowDuringAHangingCommandLeavesNothingRunning) {
    QUORVEL_NEEDS_WINDOW_TOOLS();
    InstalledCopy copy;
    const std::string pids = copy.folder.file("pids.txt");
    copy.addCommand("STAND", "sleep 60 &\necho $! >> '" + pids + "'\necho $$ >> '" + pids +
                                 "'\nexec sleep 60\n");
    copy.addCommand("CLIPS", "exit 0\n");
    const std::string scenario = copy.folder.file("scenario.sh");
    std::ofstream(scenario)
        << "'" << copy.program() << "' --printer printer.txt 2> stderr.txt &\n"
        << "game=$!\n"
        << "i=0\n"
        << "while [ \"$(cat pids.txt 2>/dev/null | wc -l)\" -lt 2 ] && [ $i -lt 1000 ]; do\n"
        << "  sleep 0.01; i=$((i + 1))\n"
        << "done\n"
        << "window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel$' | head -n "
           "1)\n"
        << "xdotool windowfocus --sync \"$window\"\n"
        << "xdotool key ctrl+c\n"
        << "wait $game\n"
        << "echo $? > status.txt\n";
    // Below the drawing commands' 10 s limit: a window that answers only after the command has
    // been ended for taking too long fails here.
    const GuardedResult result =
        testing::runUnderXvfb(scenario, copy.folder.path, std::chrono::milliseconds(8'000));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(testing::readFile(copy.folder.file("status.txt")), "0\n")
        << testing::readFile(copy.folder.file("stderr.txt")) << result.standardError;
    const std::vector<int> started = readPids(pids);
    EXPECT_EQ(started.size(), 2u);
    for (int pid : started)
        EXPECT_TRUE(endsSoon(pid)) << pid;
}

}  // namespace
}  // namespace quorvel
