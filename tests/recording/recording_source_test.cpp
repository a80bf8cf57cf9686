#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "recording/recording_code.h"
#include "recording/recording_source.h"
#include "recording/recording_text.h"
#include "services/key_codes.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using recording::Recording;
using recording::RecordingError;
using testing::TemporaryFolder;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string refusal(const std::string& source) {
    try {
        loadRecordingSource(source);
    } catch (const RecordingError& error) {
        return error.message;
    }
    return "accepted";
}

// The script with its shots taken out and one shot to `shot` put at its end.
std::string withFinalShot(const std::string& script, const std::string& shot) {
    std::istringstream lines(script);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("shot "))
            kept += line + "\n";
    }
    return kept + "shot " + shot + "\n";
}

// A script of the game's own shots and games, turned into a recording and written as a recording
// file, plays the same game: its last picture is the same, byte for byte.
TEST(RecordingSource, AScriptAsARecordingPlaysTheSameGame) {
    for (const char* name :
         {"docs/shots/game.script", "docs/shots/help.script", "tests/web/games/steered-game.script",
          "tests/web/games/long-game.script"}) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        const std::string script = testing::readFile(std::string(QUORVEL_SOURCE_DIR) + "/" + name);
        writeFile(folder.file("original.script"), withFinalShot(script, folder.file("a.png")));
        const Recording recording = loadRecordingSource(folder.file("original.script"));
        const std::string text = recording::recordingText(recording);
        writeFile(folder.file("replay.script"), withFinalShot(text, folder.file("b.png")));
        ASSERT_EQ(
            testing::runQuorvel({"--headless", "--script", folder.file("original.script")}).status,
            0);
        ASSERT_EQ(
            testing::runQuorvel({"--headless", "--script", folder.file("replay.script")}).status,
            0);
        const std::string first = testing::readFile(folder.file("a.png"));
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, testing::readFile(folder.file("b.png")));
        // Written as a file and read back, the recording is the same, step for step.
        writeFile(folder.file("game.rec"), text);
        EXPECT_EQ(loadRecordingSource(folder.file("game.rec")), recording);
    }
}

TEST(RecordingSource, AFileACodeAndALinkGiveTheSameRecording) {
    TemporaryFolder folder;
    writeFile(folder.file("old.rec"),
              "# A recorded Quorvel session. Replay it with: quorvel --headless --script FILE\n"
              "start-time 43200.027463\n"
              "wait 1.506825652\n"
              "key SPACE\n"
              "key 1 LEFT\n"
              "text ab\n"
              "wait 0.5\n"
              "wait 0.25\n"
              "shot old.rec.png\n");
    const Recording recording = loadRecordingSource(folder.file("old.rec"));
    EXPECT_EQ(recording.startTick, 786'521);
    const std::vector<recording::Step> steps{
        {27'434'040, " "}, {0, "1"},       {0, keys::extended(keys::ScanLeft)}, {0, "a"}, {0, "b"},
        {9'103'256, ""},   {4'551'628, ""}};
    EXPECT_EQ(recording.steps, steps);
    const std::string code = recording::recordingCode(recording);
    EXPECT_EQ(loadRecordingSource(code), recording);
    EXPECT_EQ(loadRecordingSource("https://example.org/quorvel/index.html#replay=" + code),
              recording);
    EXPECT_EQ(loadRecordingSource("#replay=" + code + "&from=mail"), recording);
    // A shot in an old recording is dropped: replaying it writes nothing.
    EXPECT_EQ(recording::recordingText(recording).find("shot"), std::string::npos);
}

TEST(RecordingSource, RefusesWhatNoRecordingHolds) {
    TemporaryFolder folder;
    writeFile(folder.file("newer.rec"), "# Quorvel recording 2\nstart-time 1\nkey 1\n");
    writeFile(folder.file("break.rec"), "key 1\nbreak\n");
    writeFile(folder.file("bad.rec"), "key 1\nwait soon\n");
    const std::string longCode = "Q1." + std::string(100'000, '*');
    const struct {
        std::string source;
        std::string reason;
    } cases[] = {
        {folder.file("newer.rec"),
         folder.file("newer.rec") + ": a recording of version 2, which this program cannot play"},
        {folder.file("break.rec"), folder.file("break.rec") + ": a recording cannot hold break"},
        {folder.file("bad.rec"),
         folder.file("bad.rec") + ":2: wait needs a number of seconds from 0 to 86400, not 'soon'"},
        {folder.file("none.rec"),
         folder.file("none.rec") + ": cannot read: No such file or directory"},
        {folder.path, folder.path + ": is a directory"},
        // What is refused is shown only in part.
        {longCode, longCode.substr(0, 40) + "...: the replay code is damaged"},
        {"x#replay=Q1.AA", "x#replay=Q1.AA: the replay code is cut short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.source), c.reason);
}

// A stranger's code is refused with one line and status 2, and nothing is written.
TEST(RecordingSource, ShareAndReplayRefuseAHostileCodeWithOneLine) {
    TemporaryFolder folder;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--share", "Q1.AAAA"},
          std::vector<std::string>{"--share", "Q9.shot_x.png"},
          std::vector<std::string>{"--share", "#replay=Q1.a/../../etc"}}) {
        const testing::RunResult result = testing::runQuorvel(arguments, folder.path);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
            << result.standardError;
        EXPECT_TRUE(result.standardError.starts_with("quorvel: ")) << result.standardError;
    }
    EXPECT_EQ(testing::commandOutput("ls -A " + folder.path), "");
}

}  // namespace
}  // namespace quorvel
