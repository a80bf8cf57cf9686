/*
 * Checks from outside how a run ends, by exit status and standard error: 0 for a normal end, 1 for
 * a screenshot that fails during play, 2 for a command line or script that is refused. The fixture
 * gives each test its own folder, where script() writes the script and runScript() plays it
 * headless with the printer sent to a file beside it. Tests of the command line itself call
 * runQuorvel or runOwnProgram directly, because they need other arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::runQuorvel;
using testing::TemporaryFolder;

class ProgramExitTest : public ::testing::Test {
  protected:
    // Each call overwrites the same script.txt, so only the latest text can be run and runs must
    // follow one another. The temporary stream closes at the end of its statement, so the text is
    // on file before the path is handed out.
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
    // The first two texts leave by key 5 and by break; the last two simply run out, the empty one
    // before any key.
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

TEST_F(ProgramExitTest, CommandLineErrorsPrintOneLineAndExitTwo) {
    // Only the first element names its type; the range's element type is deduced from it and the
    // other lists are converted to it.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--frobnicate"}, {"--headless"}, {"--printer"}}) {
        testing::RunResult result = runQuorvel(arguments);
        EXPECT_EQ(result.status, 2);
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(result.standardError.rfind("quorvel: ", 0), 0u) << result.standardError;
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1);
    }
    EXPECT_EQ(runQuorvel({"--help"}).status, 0);
    EXPECT_EQ(runQuorvel({"--version"}).status, 0);
}

// Run by hand, the export program says in one line what it is for instead of naming a window it
// does not have.
TEST_F(ProgramExitTest, TheExportProgramOnItsOwnSaysWhatItIsFor) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{}, {"--scale", "2"}, {"--replay", "Q1.x"}}) {
        testing::RunResult result = testing::runOwnProgram("quorvel-export", arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.standardError.rfind("quorvel-export: ", 0), 0u) << result.standardError;
        // None of the argument lists above holds --export, so the report has to name it.
        EXPECT_NE(result.standardError.find("--export FILE"), std::string::npos);
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1);
    }
    EXPECT_EQ(testing::runOwnProgram("quorvel-export", {"--version"}).status, 0);
}

TEST_F(ProgramExitTest, AScreenshotThatCannotBeWrittenIsReportedWithStatusOne) {
    testing::RunResult result = runScript("key x\nshot /nonexistent/dir/menu.png\n");
    EXPECT_EQ(result.status, 1);
    // The search stops at "No such file", so the rest of the system's message is not pinned.
    EXPECT_NE(
        result.standardError.find(
            "quorvel: screenshot error: cannot write /nonexistent/dir/menu.png: No such file"),
        std::string::npos)
        << result.standardError;
}

// libpng is loaded only for a screenshot: a run that takes none never needs it, and one that
// cannot load it ends with one line.
TEST_F(ProgramExitTest, ALibpngThatCannotBeLoadedFailsOnlyTheScreenshot) {
    TemporaryFolder libraries;
    // The loader searches LD_LIBRARY_PATH before the system folders, so it meets this text file
    // under the library's name and fails to load it.
    std::ofstream(libraries.file("libpng16.so.16")) << "not a library\n";
    const char* before = std::getenv("LD_LIBRARY_PATH");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer
    // only tells whether the variable was set.
    const std::string kept = before ? before : "";
    // Changed in the test's own environment for the child programs to inherit, then put back so
    // that later tests in this process do not see the fake library.
    setenv("LD_LIBRARY_PATH", libraries.path.c_str(), 1);
    const testing::RunResult withoutShot = runScript("key x\nkey 5\n");
    const testing::RunResult withShot = runScript("key x\nshot " + folder.file("menu.png") + "\n");
    if (before)
        setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");

    EXPECT_EQ(withoutShot.status, 0) << withoutShot.standardError;
    EXPECT_EQ(withShot.status, 1);
    EXPECT_EQ(
        withShot.standardError.rfind("quorvel: screenshot error: cannot load libpng16.so.16: ", 0),
        0u)
        << withShot.standardError;
    EXPECT_EQ(std::count(withShot.standardError.begin(), withShot.standardError.end(), '\n'), 1);
}

}  // namespace
}  // namespace quorvel
