// Scripts as a hostile user would hand them over, and a machine short of memory: the program
// always ends with its own one line and a status, never with an abort.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/script.h"
#include "tests/app/guarded_run.h"
#include "tests/support/test_machine.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_UNDER_ASAN 1
#endif
#endif

namespace quorvel {
namespace {

using testing::GuardedResult;
using testing::runGuarded;
using testing::TemporaryFolder;

TEST(HostileInputTest, AScriptThatIsNoScriptFileIsRefusedBeforeStartUp) {
    TemporaryFolder folder;
    const std::string huge = folder.file("huge.txt");
    std::ofstream(huge) << std::string(headless::LargestScriptBytes + 1, '\n');
    struct Case {
        std::string path;
        std::string report;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: too large"},
        {"/dev/urandom", "/dev/urandom: too large"},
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
