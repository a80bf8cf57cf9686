// Every output of the program, sent where it cannot go: each failure is one line on standard
// error and status 1, and none of them holds the program up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/app/guarded_run.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::GuardedResult;
using testing::GuardedRun;
using testing::runGuarded;
using testing::TemporaryFolder;

// The one line a failing run wrote, or what it wrote instead.
std::string onlyLine(const GuardedResult& result) {
    const std::string& error = result.standardError;
    if (error.empty() || error.find('\n') != error.size() - 1)
        return "not one line: [" + error + "]";
    return error.substr(0, error.size() - 1);
}

class OutputFaultsTest : public ::testing::Test {
  protected:
    OutputFaultsTest() {
        fifo = folder.file("fifo");
        mkfifo(fifo.c_str(), 0600);
    }
    std::string script(const std::string& text) {
        const std::string path = folder.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    GuardedResult headless(const std::string& text, std::vector<std::string> more) {
        std::vector<std::string> arguments{"--headless", "--script", script(text)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runGuarded(testing::quorvelRun(arguments, folder.path));
    }
    TemporaryFolder folder;
    std::string fifo;
};

constexpr const char* Print = "key x 4 P\nkey ESC 5\n";
constexpr const char* PlayWithSound = "key x 1\nwait 5\n";
constexpr const char* NoReader = ": No such device or address";

TEST_F(OutputFaultsTest, ADestinationNobodyReadsFailsAtOnce) {
    struct Case {
        const char* script;
        std::vector<std::string> arguments;
        std::string report;
    };
    const Case cases[] = {
        {Print, {"--printer", fifo}, "quorvel: printer error: cannot write " + fifo + NoReader},
        {PlayWithSound,
         {"--tones", fifo},
         "quorvel: tone log error: cannot write " + fifo + NoReader},
        {"key x\nshot fifo\n",
         {},
         "quorvel: screenshot error: cannot write fifo" + std::string(NoReader)},
    };
    for (const Case& c : cases) {
        const GuardedResult result = headless(c.script, c.arguments);
        EXPECT_FALSE(result.timedOut) << c.report;
        EXPECT_EQ(result.status, 1) << c.report;
        EXPECT_EQ(onlyLine(result), c.report);
    }
}

TEST_F(OutputFaultsTest, AFullDeviceOrADirectoryIsOneReport) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    struct Case {
        const char* script;
        std::vector<std::string> arguments;
        std::string report;
    };
    const std::string full = ": No space left on device";
    const std::string directory = ": Is a directory";
    const Case cases[] = {
        {PlayWithSound,
         {"--tones", "/dev/full"},
         "quorvel: tone log error: cannot write /dev/full" + full},
        {"key x\nshot /dev/full\n", {}, "quorvel: screenshot error: cannot write /dev/full" + full},
        {Print,
         {"--printer", "/dev/full"},
         "quorvel: printer error: cannot write /dev/full" + full},
        {PlayWithSound,
         {"--tones", folder.path},
         "quorvel: tone log error: cannot write " + folder.path + directory},
        {"key x\nshot .\n", {}, "quorvel: screenshot error: cannot write ." + directory},
        {Print,
         {"--printer", folder.path},
         "quorvel: printer error: cannot write " + folder.path + directory},
    };
    for (const Case& c : cases) {
        const GuardedResult result = headless(c.script, c.arguments);
        EXPECT_EQ(result.status, 1) << c.report;
        EXPECT_EQ(onlyLine(result), c.report);
    }
}

TEST_F(OutputFaultsTest, HelpAndVersionThatCannotBeWrittenAreReported) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        GuardedRun run = testing::quorvelRun({option});
        run.standardOutput = "/dev/full";
        const GuardedResult result = runGuarded(run);
        EXPECT_EQ(result.status, 1) << option;
        EXPECT_EQ(onlyLine(result),
                  "quorvel: cannot write to standard output: No space left on device");
    }
}

// The printer is a FIFO whose reader stops reading once the pipe is full and goes away while the
// program is still printing: a broken pipe is a printer error, not a silent death by SIGPIPE.
TEST_F(OutputFaultsTest, APrinterReaderThatGoesAwayIsAPrinterError) {
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The smallest pipe, which four forms overfill.
    fcntl(reader, F_SETPIPE_SZ, 4096);
    GuardedResult result;
    std::thread run([&] {
        result = headless("key x 4 P P P P P P P P P P\nkey ESC 5\n", {"--printer", fifo});
    });
    // Wait until the pipe has stopped filling, i.e. the program waits to write more.
    int held = 0;
    for (int steady = 0, tries = 0; steady < 20 && tries < 2000; ++tries) {
        std::this_thread::sleep_for(5ms);
        int now = 0;
        ioctl(reader, FIONREAD, &now);
        steady = now > 0 && now == held ? steady + 1 : 0;
        held = now;
    }
    close(reader);
    run.join();
    EXPECT_GT(held, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(onlyLine(result), "quorvel: printer error: cannot write " + fifo + ": Broken pipe");
}

// The window program opens its recording before any window, so this needs no display.
TEST_F(OutputFaultsTest, ARecordingNobodyReadsFailsAtOnceInTheWindowProgram) {
    const GuardedResult result = runGuarded(testing::quorvelRun({"--record", fifo}, folder.path));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(onlyLine(result), "quorvel: record error: cannot write " + fifo + NoReader);
}

// The window program shares the printer: a FIFO nobody reads fails at once there too.
TEST_F(OutputFaultsTest, APrinterNobodyReadsFailsAtOnceInTheWindow) {
    QUORVEL_NEEDS_WINDOW_TOOLS();
    const std::string scenario = folder.file("scenario.sh");
    std::ofstream(scenario) << "'" << testing::quorvelBinary()
                            << "' --printer fifo 2> stderr.txt &\n"
                            << "game=$!\n"
                            << "window=$(timeout 20 xdotool search --sync --onlyvisible --name "
                               "'^Quorvel$' | head -n 1)\n"
                            << "xdotool windowfocus --sync \"$window\"\n"
                            << "xdotool key --delay 40 x 4 p\n"
                            << "wait $game\n"
                            << "echo $? > status.txt\n";
    const GuardedResult result =
        testing::runUnderXvfb(scenario, folder.path, std::chrono::milliseconds(20'000));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(testing::readFile(folder.file("status.txt")), "1\n") << result.standardError;
    // Only the first line: under the leak checker, a library that SDL loads and unloads again
    // leaves a report of its own after it.
    const std::string error = testing::readFile(folder.file("stderr.txt"));
    EXPECT_EQ(error.substr(0, error.find('\n') + 1),
              "quorvel: printer error: cannot write fifo" + std::string(NoReader) + "\n");
}

}  // namespace
}  // namespace quorvel
