// Scripts as a hostile user would hand them over, and a machine short of memory: the program
// always ends with its own one line and a status, never with an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "script/script.h"
#include "tests/app/guarded_run.h"
#include "tests/support/sanitizers.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::GuardedResult;
using testing::runGuarded;
using testing::TemporaryFolder;

TEST(HostileInputTest, AScriptThatIsNoScriptFileIsRefusedBeforeStartUp) {
    TemporaryFolder folder;
    const std::string huge = folder.file("huge.txt");
    std::ofstream(huge) << std::string(scripts::LargestScriptBytes + 1, '\n');
    // No writer ever opens it: waiting for one would hang the program for good.
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string report;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {"/dev/urandom", "/dev/urandom: not a regular file"},
        {fifo, fifo + ": not a regular file"},
        {huge, huge + ": too large"},
        {"/tmp", "/tmp: is a directory"},
    };
    for (const Case& c : cases) {
        const GuardedResult result = runGuarded(testing::quorvelRun(
            {"--headless", "--script", c.path, "--printer", folder.file("printer.txt")},
            folder.path));
        EXPECT_EQ(result.status, 2) << c.path;
        EXPECT_EQ(result.standardError, c.report + "\n");
    }
}

// A control byte from the user, in a script line, a path or an option, is refused or reported
// in one line that shows it escaped: raw, it could break the line or drive the terminal.
TEST(HostileInputTest, ErrorLinesShowControlBytesEscaped) {
    TemporaryFolder folder;
    const std::string script = folder.file("nul.script");
    std::ofstream(script) << std::string("key x\nshot \0x.png\n", 18);
    const std::string fine = folder.file("fine.script");
    std::ofstream(fine) << "key x\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string report;  // the start of standard error
    };
    const Case cases[] = {
        {{"--headless", "--script", script}, 2, script + ":2: holds the control character \\x00\n"},
        {{"--headless", "--script", folder.file("no\x1bsuch")},
         2,
         folder.file("no\\x1bsuch") + ": cannot read: No such file or directory\n"},
        {{"--headless", "--script", fine, "--tones", folder.file("x\x7f/tones")},
         1,
         "quorvel: tone log error: cannot write " + folder.file("x\\x7f/tones")},
        {{"--\x1b[2J"}, 2, "quorvel: unknown option '--\\x1b[2J'; see quorvel --help\n"},
    };
    for (const Case& c : cases) {
        const GuardedResult result = runGuarded(testing::quorvelRun(c.arguments, folder.path));
        EXPECT_EQ(result.status, c.status) << c.report;
        EXPECT_TRUE(result.standardError.starts_with(c.report)) << result.standardError;
        for (char byte : result.standardError)
            EXPECT_TRUE(byte == '\n' || (byte >= 32 && byte != 127)) << c.report;
    }
}

// Run with less and less address space, a program holding a large script runs out of memory at
// some point: each run ends normally or with the one line, never with an abort or a crash.
TEST(HostileInputTest, RunningOutOfMemoryIsOneLineAndStatusOne) {
#ifdef QUORVEL_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit here";
#endif
    TemporaryFolder folder;
    const std::string script = folder.file("big.script");
    {
        std::ofstream file(script);
        file << "key x 5";
        for (int i = 0; i < 3'000'000; ++i)
            file << " LEFT";
        file << "\n";
    }
    int outOfMemory = 0;
    for (unsigned long megabytes = 16; megabytes <= 96; megabytes += 8) {
        testing::GuardedRun run = testing::quorvelRun(
            {"--headless", "--script", script, "--printer", folder.file("printer.txt")},
            folder.path);
        run.addressSpace = megabytes << 20;
        const GuardedResult result = runGuarded(run);
        // 127: the loader could not map the program's libraries, before any of it ran.
        if (result.status == 127)
            continue;
        SCOPED_TRACE(std::to_string(megabytes) + " MB: " + result.standardError);
        EXPECT_FALSE(result.timedOut);
        EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status;
        if (result.status == 1) {
            EXPECT_TRUE(result.standardError.starts_with("quorvel: "));
            EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1);
        }
        outOfMemory += result.standardError == "quorvel: out of memory\n";
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to test running out of memory";
}

}  // namespace
}  // namespace quorvel
