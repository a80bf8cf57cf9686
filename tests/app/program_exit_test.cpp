#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::runQuorvel;
using testing::TemporaryFolder;

class ProgramExitTest : public ::testing::Test {
  protected:
    std::string script(const std::string& text) {
        std::string path = folder.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    testing::RunResult runScript(const std::string& text) {
        return runQuorvel(
            {"--headless", "--script", script(text), "--printer", folder.file("printer.txt")},
            folder.path);
    }
    TemporaryFolder folder;
};

TEST_F(ProgramExitTest, EndsWithStatusZeroOnFiveBreakAndTheEndOfTheScript) {
    for (const char* text : {"key x\nkey 5\n", "key x\nbreak\n", "key x\nkey 7\n", ""}) {
        testing::RunResult result = runScript(text);
        EXPECT_EQ(result.status, 0) << text << result.standardError;
    }
}

TEST_F(ProgramExitTest, ABadScriptLineStopsBeforeStartUp) {
    const std::string path = script("key 1\n\nwait soon\n");
    testing::RunResult result = runQuorvel({"--headless", "--script", path}, folder.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.standardError,
              path + ":3: wait needs a number of seconds from 0 to 86400, not 'soon'\n");
}

TEST_F(ProgramExitTest, CommandLineErrorsPrintUsageAndExitTwo) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--frobnicate"}, {"--headless"}, {"--printer"}}) {
        testing::RunResult result = runQuorvel(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.standardError.find("quorvel: "), std::string::npos);
        EXPECT_NE(result.standardError.find("usage: quorvel"), std::string::npos);
    }
    EXPECT_EQ(runQuorvel({"--help"}).status, 0);
    EXPECT_EQ(runQuorvel({"--version"}).status, 0);
}

TEST_F(ProgramExitTest, AScreenshotThatCannotBeWrittenIsReportedWithStatusOne) {
    testing::RunResult result = runScript("key x\nshot /nonexistent/dir/menu.png\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.standardError.find(
            "quorvel: screenshot error: cannot write /nonexistent/dir/menu.png: No such file"),
        std::string::npos)
        << result.standardError;
}

}  // namespace
}  // namespace quorvel
