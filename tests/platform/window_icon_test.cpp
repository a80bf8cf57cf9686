#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <future>

#include "backends/desktop/window_icon.h"
#include "tests/platform/process_end.h"
#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

using testing::endsSoon;
using testing::TemporaryFolder;

// A CLIPS that starts a process of its own, notes both numbers once they are known and then
// never ends.
std::string hangingClips(const TemporaryFolder& folder, const std::string& pids) {
    const std::string path = folder.file("CLIPS");
    std::ofstream(path) << "#!/bin/sh\nsleep 600 &\necho $$ $! > '" << pids << ".new'\nmv '" << pids
                        << ".new' '" << pids << "'\nwait\n";
    chmod(path.c_str(), 0755);
    return path;
}

void expectEnded(const std::string& pids) {
    std::ifstream file(pids);
    int count = 0;
    for (int pid = 0; file >> pid; ++count)
        EXPECT_TRUE(endsSoon(pid)) << "process " << pid << " is still running";
    EXPECT_EQ(count, 2);
}

TEST(WindowIconTest, TheDigitPicturesSitInTheMagentaFrame) {
    const std::vector<Colour> icon = drawWindowIcon(QUORVEL_CLIPS_BINARY);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(WindowIconSize * WindowIconSize));
    std::array<int, 16> inside{};
    for (int y = 0; y < WindowIconSize; ++y) {
        for (int x = 0; x < WindowIconSize; ++x) {
            const Colour colour = icon[y * WindowIconSize + x];
            const bool frame = x < 6 || y < 6 || x >= WindowIconSize - 6 || y >= WindowIconSize - 6;
            if (frame)
                EXPECT_EQ(colour, 5) << x << "," << y;
            else
                ++inside[colour];
        }
    }
    // The pictures are black on yellow, on the Tank's black.
    EXPECT_GT(inside[14], 0);
    EXPECT_EQ(inside[0] + inside[14], 52 * 52);
}

// A CLIPS that hangs would keep the window black: it is ended at the time limit with what it
// started, and the window goes without its icon.
TEST(WindowIconTest, ACommandThatHangsIsEndedAtTheTimeLimit) {
    TemporaryFolder folder;
    const std::string pids = folder.file("pids");
    EXPECT_TRUE(drawWindowIcon(hangingClips(folder, pids), std::chrono::milliseconds(300)).empty());
    expectEnded(pids);
}

// The program's signal handlers end the command running now: the icon's CLIPS is one of them.
TEST(WindowIconTest, ACommandThatHangsEndsWithTheProgram) {
    TemporaryFolder folder;
    const std::string pids = folder.file("pids");
    const std::string clips = hangingClips(folder, pids);
    std::future<std::vector<Colour>> icon =
        std::async(std::launch::async, [&] { return drawWindowIcon(clips); });
    while (!std::ifstream(pids) &&
           icon.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    }
    endRunningCommand();
    ASSERT_EQ(icon.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(icon.get().empty());
    expectEnded(pids);
}

TEST(WindowIconTest, ACommandThatFailsGivesNoIcon) {
    TemporaryFolder folder;
    const std::string path = folder.file("CLIPS");
    std::ofstream(path) << "#!/bin/sh\nexit 1\n";
    chmod(path.c_str(), 0755);
    EXPECT_TRUE(drawWindowIcon(path).empty());
    EXPECT_TRUE(drawWindowIcon(folder.file("missing/CLIPS")).empty());
}

}  // namespace
}  // namespace quorvel::desktop
