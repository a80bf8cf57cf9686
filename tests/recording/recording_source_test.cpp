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

// Codes and links are pasted with blanks and line ends around them, and a mail or chat program
// saves a link as a file of one line: each is the recording it holds.
TEST(RecordingSource, TakesACodeAsPeoplePasteAndSaveIt) {
    TemporaryFolder folder;
    Recording played;
    played.startTick = 1234;
    played.steps = {{3 * recording::UnitsPerTick, "x"}, {recording::UnitsPerTick / 2, ""}};
    const std::string code = recording::recordingCode(played);
    writeFile(folder.file("link.txt"), "#replay=" + code + "\n");
    writeFile(folder.file("address.txt"), "  https://host/games/quorvel/#replay=" + code + "\r\n");
    writeFile(folder.file("code.txt"), code + "\n");
    for (const std::string& source :
         {code + " ", " " + code, "\t" + code + "\r\n", " https://host/#replay=" + code + " ",
          folder.file("link.txt"), folder.file("address.txt"), folder.file("code.txt")})
        EXPECT_EQ(loadRecordingSource(source), played) << source;
}

// Every line that quotes a stranger's text shows at most 40 characters of it, and a code's
// characters are checked before its length, so a code with a stray character is damaged, not cut
// short.
TEST(RecordingSource, QuotesAStrangersTextOnlyInPart) {
    TemporaryFolder folder;
    const std::string word(100'000, 'z');
    writeFile(folder.file("command.rec"), word + " 1\n");
    writeFile(folder.file("key.rec"), "key " + word + "\n");
    writeFile(folder.file("damaged.txt"), "#replay=Q1.AAAA*\n");
    const std::string notAFile = std::string(483, 'Q') + ".rec";
    const struct {
        std::string source;
        std::string reason;
    } cases[] = {
        {folder.file("command.rec"),
         folder.file("command.rec") + ":1: unknown command '" + word.substr(0, 40) + "...'"},
        {folder.file("key.rec"),
         folder.file("key.rec") + ":1: unknown key '" + word.substr(0, 40) + "...'"},
        {notAFile, notAFile.substr(0, 40) + "...: cannot read: File name too long"},
        {"Q1.AAAA*", "Q1.AAAA*: the replay code is damaged"},
        {folder.file("damaged.txt"), folder.file("damaged.txt") + ": the replay code is damaged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.source), c.reason) << c.source.substr(0, 80);
}

// A step may wait up to the 86,000 s a recording's wait line can hold, and not a millionth of a
// second more.
TEST(RecordingSource, TakesWaitsUpToTheirLimitAndNoLonger) {
    TemporaryFolder folder;
    for (const char* wait : {"86000", "85999.999", "86000.000001"}) {
        writeFile(folder.file("wait.rec"), std::string("key x\nwait ") + wait + "\n");
        const bool within = std::string(wait) != "86000.000001";
        EXPECT_EQ(refusal(folder.file("wait.rec")),
                  within ? "accepted"
                         : folder.file("wait.rec") +
                               ": the recording holds a wait the game cannot make")
            << wait;
    }
}

// A recording whose code no reader would take is not shared as a link: the refusal names the
// limit.
TEST(RecordingSource, ShareRefusesARecordingTooLongForALink) {
    TemporaryFolder folder;
    std::string text = "key x\n";
    for (int i = 0; i < 800'000; ++i)
        text += "key 1\n";
    writeFile(folder.file("long.rec"), text);
    const testing::RunResult result = testing::runQuorvel({"--share", folder.file("long.rec")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.standardError,
              "quorvel: " + folder.file("long.rec").substr(0, 40) +
                  (folder.file("long.rec").size() > 40 ? "..." : "") +
                  ": the recording is too long for a link: its code would be longer than the "
                  "1,048,576 characters a replay link may hold\n");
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
