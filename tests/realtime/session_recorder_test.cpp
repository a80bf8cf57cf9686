/*
 * Feeds the session recorder elapsed time and taken keys, then reads back the file it keeps. Some
 * tests compare the text itself; others run it through the headless script parser, so the recorder
 * and the replay side have to agree on the format. Time goes in as timeline units and comes back
 * as seconds, which are rounded to units again before comparing. A recorder placed at begin leaves
 * the target file alone until begin() is called; the default placing writes it from the
 * constructor on.
 */
#include "platform/realtime/session_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/headless/script.h"
#include "platform/key_codes.h"
#include "platform/program_end.h"
#include "platform/realtime/program_timeline.h"
#include "tests/support/test_machine.h"

namespace quorvel::realtime {
namespace {

using testing::readFile;
using testing::TemporaryFolder;

constexpr long long Tick = ProgramTimeline::UnitsPerTick;

// The script as the headless backend reads it.
headless::Script parsed(const std::string& path) {
    return headless::parseScript(readFile(path), path);
}

// The two waits after LEFT have no key between them and must merge into one line, while keys 1 and
// LEFT follow each other with no wait line at all. The last two ticks have no key behind them, yet
// they are written ahead of the shot.
TEST(SessionRecorder, WritesStartTimeWaitsKeysAndAFinalShot) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.txt");
    SessionRecorder recorder(path, 1000);
    recorder.timePassed(3 * Tick);
    recorder.keyTaken("1");
    recorder.keyTaken(keys::extended(keys::ScanLeft));
    recorder.timePassed(Tick / 2);
    recorder.timePassed(Tick / 4);
    recorder.keyTaken("\x1b");
    recorder.timePassed(2 * Tick);

    const std::string shot = "shot " + path + ".png\n";
    // The start time is the middle of tick 1000, not its edge: 1000.5 times 0.054925401 s gives
    // 54.952864 s. Rounding the decimals then cannot push the replay into tick 999.
    EXPECT_EQ(readFile(path),
              "# A recorded Quorvel session. Replay it with: quorvel --headless --script FILE\n"
              "start-time 54.952864\n"
              "wait 0.164776203\n"
              "key 1\n"
              "key LEFT\n"
              "wait 0.041194051\n"
              "key ESC\n"
              "wait 0.109850802\n" +
                  shot);

    const headless::Script script = parsed(path);
    // The replay starts in the same tick and waits the same millionths of a tick.
    ASSERT_TRUE(script.startSeconds);
    // The cast cuts about 1000.5 down to 1000.
    EXPECT_EQ(static_cast<long long>(*script.startSeconds / TickSeconds), 1000);
    const auto& firstWait = std::get<headless::Wait>(script.commands[0]);
    // One unit is about 55 nanoseconds and nine decimals are off by half a nanosecond at most, so
    // llround gets the exact count back.
    EXPECT_EQ(std::llround(firstWait.seconds / TickSeconds * Tick), 3 * Tick);
    // The start time is not a command, so the list runs wait, 1, LEFT, wait. The half tick and the
    // quarter come back as three quarters.
    const auto& secondWait = std::get<headless::Wait>(script.commands[3]);
    EXPECT_EQ(std::llround(secondWait.seconds / TickSeconds * Tick), 3 * Tick / 4);
}

TEST(SessionRecorder, TheFileIsAWholeScriptEndingInTheShotAtEveryStep) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.txt");
    SessionRecorder recorder(path, 5);
    // A failed ASSERT in here leaves only the lambda; the test itself goes on to the next step.
    auto endsInShot = [&] {
        const headless::Script script = parsed(path);
        ASSERT_FALSE(script.commands.empty());
        const auto* shot = std::get_if<headless::Shot>(&script.commands.back());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->path, path + ".png");
    };
    // Holds before any event, because the constructor has already written a script with just the
    // shot.
    endsInShot();
    for (int step = 1; step <= 30; ++step) {
        recorder.timePassed(step * Tick / 7);  // waits of growing length, so lines lengthen
        endsInShot();
        // Between keys the same wait line has to grow in place: after steps 1, 2 and 3 it stands
        // for 1/7, 3/7 and 6/7 of a tick.
        if (step % 3 == 0) {
            recorder.keyTaken(step % 2 ? "a" : keys::extended(keys::ScanF1));
            endsInShot();
        }
    }
}

TEST(SessionRecorder, AnOwnEndMovesTheShotBeforeTheLastKey) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.txt");
    SessionRecorder recorder(path, 5);
    recorder.keyTaken("2");
    recorder.timePassed(Tick);
    recorder.keyTaken("5");
    // Key 5 was the last one taken, so the shot goes in front of it, while the tick waited before
    // that key stays ahead of both.
    recorder.finishAtOwnEnd();
    const std::string text = readFile(path);
    const std::string tail = "key 2\nwait 0.054925401\nshot " + path + ".png\nkey 5\n";
    // Guards the substr below: with a shorter text the unsigned subtraction would wrap around and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SessionRecorder, AnIdleSpellLongerThanAScriptWaitIsSplit) {
    TemporaryFolder folder;
    const std::string path = folder.file("session.txt");
    SessionRecorder recorder(path, 5);
    // The cast keeps whole ticks, about 4.7 million of them, so there is an exact number of units
    // to compare with.
    const long long threeDays = static_cast<long long>(3 * 86400 / TickSeconds) * Tick;
    recorder.timePassed(threeDays);
    recorder.keyTaken("x");
    // Each part is rounded to units by itself, so the split may not lose or gain a unit at any
    // joint.
    long long total = 0;
    for (const headless::ScriptCommand& command : parsed(path).commands) {
        if (const auto* wait = std::get_if<headless::Wait>(&command))
            total += std::llround(wait->seconds / TickSeconds * Tick);
    }
    EXPECT_EQ(total, threeDays);
}

TEST(SessionRecorder, NamesEveryKeyTheDesktopGivesAsTheScriptReadsIt) {
    std::vector<std::string> desktopKeys;
    for (int c = 1; c <= 126; ++c) {
        // Leaves out codes 28 to 31. Each of the others becomes a string of one character.
        if (c <= 26 || c == 27 || c >= 32)
            desktopKeys.emplace_back(1, static_cast<char>(c));
    }
    for (int scan : {59, 60, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 16, 30, 44, 50, 120, 129})
        desktopKeys.push_back(keys::extended(static_cast<unsigned char>(scan)));
    for (const std::string& key : desktopKeys) {
        const std::optional<std::string> name = SessionRecorder::scriptName(key);
        ASSERT_TRUE(name) << "no name for key " << static_cast<int>(key.back());
        // The name must lead back to the same key, or a replay would press another one.
        EXPECT_EQ(keys::keyFromName(*name), key) << *name;
    }
}

TEST(SessionRecorder, AShotPathAScriptCannotHoldFallsBackToAPlainName) {
    EXPECT_EQ(SessionRecorder::shotPathFor("games/last.txt"), "games/last.txt.png");
    // The space is what a script line cannot hold in a path, so a fixed name is used instead.
    EXPECT_EQ(SessionRecorder::shotPathFor("my game.txt"), "quorvel-record.png");
}

// A session that never starts (no window could open) must not cost the player the recording that
// was there; once started, the new one is in its place, whole, and nothing is left beside it.
TEST(SessionRecorder, PlacedAtBeginAnOldRecordingStaysUntilTheSessionStarts) {
    TemporaryFolder folder;
    const std::string path = folder.file("old.rec");
    const std::string old = "key 1\nshot old.png\n";
    std::ofstream(path) << old;
    {
        // Destroyed without begin(), so neither the constructor, the key nor the destructor may
        // touch the old file.
        SessionRecorder never(path, 5, SessionRecorder::Placing::AtBegin);
        never.keyTaken("2");
        EXPECT_EQ(readFile(path), old);
    }
    EXPECT_EQ(readFile(path), old);
    {
        SessionRecorder started(path, 5, SessionRecorder::Placing::AtBegin);
        started.keyTaken("2");
        // The key taken before this call has been kept and must appear in the file once it is
        // placed.
        started.begin();
        EXPECT_NE(readFile(path).find("key 2\nshot " + path + ".png\n"), std::string::npos);
        started.keyTaken("3");
    }
    const headless::Script script = parsed(path);
    // Keys 2 and 3 and the shot; no time was passed, so there is no wait.
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<headless::Shot>(script.commands.back()));
    // Counts the folder's entries: a working file left behind would make it two.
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
    // The shot is named after the path that was given, the link, and not after the file behind it.
    EXPECT_NE(readFile(file).find("key 2\nshot " + link + ".png\n"), std::string::npos);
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
