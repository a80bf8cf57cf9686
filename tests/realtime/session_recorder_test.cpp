#include "realtime/session_recorder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "realtime/program_timeline.h"
#include "recording/recording_source.h"
#include "recording/recording_text.h"
#include "script/script.h"
#include "services/clock.h"
#include "services/key_codes.h"
#include "services/program_end.h"
#include "tests/support/test_machine.h"

namespace quorvel::realtime {
namespace {

using testing::readFile;
using testing::TemporaryFolder;

constexpr long long Tick = ProgramTimeline::UnitsPerTick;

// The recording read back as --replay reads a file.
recording::Recording readBack(const std::string& path) {
    return loadRecordingSource(path);
}

// At every moment the file is exactly the text of the recording so far, whose last step is the
// time passed since the last key.
TEST(SessionRecorder, TheFileIsTheRecordingsTextAtEveryStep) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.rec");
    SessionRecorder recorder(path, 1000);
    recording::Recording expected{1000, {}};
    long long pending = 0;
    auto isWhole = [&] {
        recording::Recording sofar = expected;
        if (pending > 0)
            sofar.steps.push_back({pending, ""});
        EXPECT_EQ(readFile(path), recording::recordingText(sofar));
        EXPECT_EQ(readBack(path), sofar);
    };
    isWhole();
    for (int step = 1; step <= 30; ++step) {
        // Waits of growing length, so lines lengthen, and some in parts.
        for (int part = 0; part < step % 3 + 1; ++part) {
            recorder.timePassed(step * Tick / 7);
            pending += step * Tick / 7;
            isWhole();
        }
        if (step % 2 == 0) {
            const std::string key = step % 4 ? "a" : keys::extended(keys::ScanF1);
            recorder.keyTaken(key);
            expected.steps.push_back({pending, key});
            pending = 0;
            isWhole();
            recorder.keyTaken("\x1b");
            expected.steps.push_back({0, "\x1b"});
            isWhole();
        }
    }
    EXPECT_TRUE(readFile(path).starts_with(std::string(recording::HeaderName) +
                                           std::string(recording::TextVersion) + " "));
    EXPECT_EQ(readFile(path).find("shot"), std::string::npos);
}

// A disk that fills part way through a line leaves the file at its last whole step, never a line
// cut short that a reader would take for another (a key cut to "key L" is the key L). The file
// size limit stands in for the full disk, in a child so that the limit holds nowhere else.
TEST(SessionRecorder, ADiskThatFillsLeavesTheLastWholeStep) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.rec");
    const std::vector<std::string> pressed{keys::extended(keys::ScanLeft), "x", "\x1b", "1"};
    const std::size_t start = recording::recordingText({7, {}}).size();
    for (std::size_t room = start; room < start + 60; ++room) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
            setrlimit(RLIMIT_FSIZE, &limit);
            try {
                SessionRecorder recorder(path, 7);
                for (int round = 0; round < 10; ++round) {
                    for (const std::string& key : pressed) {
                        recorder.timePassed(3 * Tick + round);
                        recorder.keyTaken(key);
                    }
                }
            } catch (const FatalError&) {
                _exit(0);
            }
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << room;
        // Whole lines only, each a step the session took, in its order.
        const std::string text = readFile(path);
        ASSERT_TRUE(text.empty() || text.back() == '\n') << room << text;
        if (text.empty())
            continue;
        const recording::Recording back = readBack(path);
        for (std::size_t i = 0; i < back.steps.size(); ++i) {
            if (!back.steps[i].key.empty()) {
                EXPECT_EQ(back.steps[i].key, pressed[i % pressed.size()]) << room << text;
            }
        }
    }
}

TEST(SessionRecorder, AnIdleSpellLongerThanAStepsWaitIsSplit) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.rec");
    SessionRecorder recorder(path, 5);
    const long long threeDays = static_cast<long long>(3 * 86400 / TickSeconds) * Tick;
    recorder.timePassed(Tick);
    recorder.timePassed(threeDays);
    recorder.keyTaken("x");
    const scripts::Script script = scripts::parseScript(readFile(path), path);
    long long total = 0;
    for (const scripts::ScriptCommand& command : script.commands) {
        if (const auto* wait = std::get_if<scripts::Wait>(&command))
            total += std::llround(wait->seconds / TickSeconds * Tick);
    }
    EXPECT_EQ(total, threeDays + Tick);
}

TEST(SessionRecorder, HoldsEveryKeyTheDesktopGives) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.rec");
    SessionRecorder recorder(path, 5);
    recording::Recording expected{5, {}};
    for (int c = 1; c <= 126; ++c) {
        if (c <= 26 || c == 27 || c >= 32)
            expected.steps.push_back({0, std::string(1, static_cast<char>(c))});
    }
    for (int scan : {59, 60, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 16, 30, 44, 50, 120, 129})
        expected.steps.push_back({0, keys::extended(static_cast<unsigned char>(scan))});
    for (const recording::Step& step : expected.steps)
        recorder.keyTaken(step.key);
    EXPECT_EQ(readBack(path), expected);
}

// A session that never starts (no window could open) must not cost the player the recording that
// was there; once started, the new one is in its place, whole, and nothing is left beside it.
TEST(SessionRecorder, PlacedAtBeginAnOldRecordingStaysUntilTheSessionStarts) {
    TemporaryFolder folder;
    const std::string path = folder.file("old.rec");
    const std::string old = "key 1\n";
    std::ofstream(path) << old;
    {
        SessionRecorder never(path, 5, SessionRecorder::Placing::AtBegin);
        never.keyTaken("2");
        EXPECT_EQ(readFile(path), old);
    }
    EXPECT_EQ(readFile(path), old);
    {
        SessionRecorder started(path, 5, SessionRecorder::Placing::AtBegin);
        started.keyTaken("2");
        started.begin();
        EXPECT_NE(readFile(path).find("key 2\n"), std::string::npos);
        started.keyTaken("3");
    }
    EXPECT_EQ(readBack(path), (recording::Recording{5, {{0, "2"}, {0, "3"}}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              1);
}

// Through a symbolic link the file it names takes the new recording; the link stays a link.
TEST(SessionRecorder, PlacedAtBeginThroughALinkTheFileItNamesIsReplaced) {
    TemporaryFolder folder;
    const std::string file = folder.file("kept.rec");
    const std::string link = folder.file("link.rec");
    std::ofstream(file) << "key 1\n";
    std::filesystem::create_symlink(file, link);
    {
        SessionRecorder recorder(link, 5, SessionRecorder::Placing::AtBegin);
        recorder.begin();
        recorder.keyTaken("2");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBack(file), (recording::Recording{5, {{0, "2"}}}));
}

TEST(SessionRecorder, AnUnwritableFileIsAFatalError) {
    TemporaryFolder folder;
    for (SessionRecorder::Placing placing :
         {SessionRecorder::Placing::AtOnce, SessionRecorder::Placing::AtBegin}) {
        // Both placings have to fail in the constructor, before any begin(). Here the folder does
        // not exist; in the next line the path is itself a folder.
        EXPECT_THROW(SessionRecorder(folder.file("missing/session.txt"), 5, placing), FatalError);
        EXPECT_THROW(SessionRecorder(folder.path, 5, placing), FatalError);
    }
}

}  // namespace
}  // namespace quorvel::realtime
