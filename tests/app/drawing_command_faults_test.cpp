#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::TemporaryFolder;

namespace fs = std::filesystem;

// A copy of the program in a folder of its own, so the test decides what drawing commands it
// finds beside it.
class InstalledCopy {
  public:
    InstalledCopy() {
        fs::create_directories(fs::path(folder.path) / "bin");
        fs::copy_file(testing::quorvelBinary(), program());
    }
    std::string program() const { return folder.file("bin/quorvel"); }
    void addCommand(const std::string& name, const std::string& body) {
        fs::create_directories(fs::path(folder.path) / "libexec/quorvel");
        const std::string path = folder.file("libexec/quorvel/" + name);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    int run(const std::string& script) {
        const std::string path = folder.file("script.txt");
        std::ofstream(path) << script;
        const std::string command =
            "cd " + folder.path + " && " + program() +
            " --headless --script script.txt --printer printer.txt 2>/dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TemporaryFolder folder;
};

TEST(DrawingCommandFaultsTest, MissingCommandsLeaveBlankImagesAndTheGameRunsOn) {
    InstalledCopy copy;
    EXPECT_EQ(copy.run("key x\nshot menu.png\nkey 2 1 ESC\nshot after.png\nkey 5\n"), 0);
    EXPECT_TRUE(fs::file_size(copy.folder.file("menu.png")) > 0);
    EXPECT_TRUE(fs::file_size(copy.folder.file("after.png")) > 0);
}

TEST(DrawingCommandFaultsTest, FailingOrHangingUpCommandsAreNotNoticed) {
    InstalledCopy copy;
    copy.addCommand("STAND", "exit 1\n");
    copy.addCommand("CLIPS", "kill -SEGV $$\n");
    EXPECT_EQ(copy.run("key x\nshot menu.png\nkey 5\n"), 0);
    EXPECT_TRUE(fs::file_size(copy.folder.file("menu.png")) > 0);
}

TEST(DrawingCommandFaultsTest, ACommandOfTheSameNameElsewhereOnPathIsNeverRun) {
    InstalledCopy copy;
    TemporaryFolder elsewhere;
    const std::string marker = elsewhere.file("ran");
    {
        std::ofstream(elsewhere.file("STAND")) << "#!/bin/sh\ntouch " << marker << "\n";
        chmod(elsewhere.file("STAND").c_str(), 0755);
    }
    copy.addCommand("STAND", "exit 0\n");
    const std::string oldPath = getenv("PATH");
    setenv("PATH", (elsewhere.path + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(copy.run("key x\nkey 5\n"), 0);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace quorvel
