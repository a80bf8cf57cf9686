/*
 * Parses scripts from strings with parseScript and from files with loadScript, and checks the
 * commands or the exact error that comes out. A script keeps its commands in order as variants, so
 * a test picks one by index and by the type it expects; std::get throws if another type is there,
 * which fails the test. Bad input arrives as a ScriptError, and the loops over bad cases record a
 * failure when a script is accepted instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "script/script.h"
#include "services/key_codes.h"
#include "tests/support/test_machine.h"

namespace quorvel::scripts {
namespace {

TEST(ScriptTest, ReadsEveryCommandAndSkipsBlankAndCommentLines) {
    // The key line ends in \r\n and must give the same keys as a line that ends in \n alone.
    Script script = parseScript(
        "start-time 86390.5\n"
        "# a comment\n"
        "\n"
        "key 1 ESC LEFT DEL\r\n"
        "text Hello, World\n"
        "wait 0.25\n"
        "shot out/menu.png\n"
        "shot page1.png 1\n"
        "break\n",
        "s.txt");
    ASSERT_EQ(script.startSeconds, 86390.5);
    // The start time has its own field, and the comment and the blank line leave nothing behind,
    // so six commands remain.
    ASSERT_EQ(script.commands.size(), 6u);
    // The keys are joined without separators: one byte each for 1 and ESC, two each for LEFT and
    // DEL, six bytes in all.
    EXPECT_EQ(std::get<QueueKeys>(script.commands[0]).keys,
              "1\x1b" + keys::extended(keys::ScanLeft) + keys::extended(83));
    // A text line gives the same command type as a key line, with its comma and inner blank kept.
    EXPECT_EQ(std::get<QueueKeys>(script.commands[1]).keys, "Hello, World");
    EXPECT_EQ(std::get<Wait>(script.commands[2]).seconds, 0.25);
    EXPECT_EQ(std::get<Shot>(script.commands[3]).path, "out/menu.png");
    EXPECT_FALSE(std::get<Shot>(script.commands[3]).page.has_value());
    // An empty optional never equals 1, so this also checks that the page is present.
    EXPECT_EQ(std::get<Shot>(script.commands[4]).page, 1);
    EXPECT_TRUE(std::holds_alternative<Break>(script.commands[5]));
}

TEST(ScriptTest, BadLinesNameTheFileTheLineAndTheReason) {
    struct Case {
        // A string_view carries its length, so the case written with sv can hold a NUL byte in
        // mid-line.
        std::string_view text;
        const char* message;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"key\n", "s:1: key needs at least one key name"},
        {"# fine\nkey FOO\n", "s:2: unknown key 'FOO'"},
        {"wait\n", "s:1: wait needs one number of seconds"},
        {"wait -1\n", "s:1: wait needs a number of seconds from 0 to 86400, not '-1'"},
        {"wait 1x\n", "s:1: wait needs a number of seconds from 0 to 86400, not '1x'"},
        {"wait nan\n", "s:1: wait needs a number of seconds from 0 to 86400, not 'nan'"},
        {"shot\n", "s:1: shot needs a path and at most a page"},
        {"shot a.png 2\n", "s:1: shot page must be 0 or 1"},
        {"shot a.png 1 x\n", "s:1: shot needs a path and at most a page"},
        {"break now\n", "s:1: break takes nothing after it"},
        {"jump 3\n", "s:1: unknown command 'jump'"},
        {"text\n", "s:1: text needs something to type"},
        {"key 1\nstart-time 5\n", "s:2: start-time must come once, before every other command"},
        {"start-time 5\nstart-time 6\n",
         "s:2: start-time must come once, before every other command"},
        // A control byte anywhere in a line, shown escaped; a tab is a blank between words.
        {"key\tx\nshot \0x.png\n"sv, "s:2: holds the control character \\x00"},
        {"# \x1b[2J\n", "s:1: holds the control character \\x1b"},
        {"text a\x7f\n", "s:1: holds the control character \\x7f"},
        {"wait 1\r2\n", "s:1: holds the control character \\x0d"},
        {"start-time 86400\n", "s:1: start-time needs seconds from 0 to below 86400"},
    };
    for (const Case& c : cases) {
        try {
            // When this returns without throwing, the failure is recorded and the loop goes on to
            // the next case.
            parseScript(c.text, "s");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.message, c.message);
        }
    }
}

// A script file is read whole only up to a bound, so an endless stream or a huge file is
// refused instead of filling memory; a directory is refused instead of reading as empty.
TEST(ScriptTest, FilesThatAreNoScriptAreRefusedWithTheirReason) {
    testing::TemporaryFolder folder;
    // A key line padded with blanks to the limit is read; one blank more is too large.
    const std::string line = "key x\n";
    const std::string largest = folder.file("largest.txt");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // loadScript reads it. The key line takes 6 bytes, so the blanks fill the rest up to the
    // limit.
    std::ofstream(largest) << line << std::string(LargestScriptBytes - line.size(), ' ');
    EXPECT_EQ(std::get<QueueKeys>(loadScript(largest).commands[0]).keys, "x");
    // A FIFO that nothing writes to is refused at once, not waited on.
    const std::string fifo = folder.file("fifo");
    // Opening a FIFO for reading normally blocks until a writer opens it, so a loader that simply
    // opened the path would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.file("huge.txt");
    std::ofstream(huge) << line << std::string(LargestScriptBytes + 1 - line.size(), ' ');
    struct Case {
        std::string path;
        std::string message;
    };
    // These messages name the path without a line number, since the file is refused as a whole.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo, fifo + ": not a regular file"},
        {huge, huge + ": too large"},
        {folder.path, folder.path + ": is a directory"},
        {"/nonexistent/script.txt",
         "/nonexistent/script.txt: cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            loadScript(c.path);
            ADD_FAILURE() << "accepted: " << c.path;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.message, c.message);
        }
    }
}

// The keys of a line arrive in order, each whole, however many the line holds.
TEST(ScriptTest, AKeyLineHoldsOneByteForACharacterAndTwoForAnExtendedKey) {
    std::string line = "key";
    std::string expected;
    for (int i = 0; i < 100'000; ++i) {
        // Numbers divisible by 3 give LEFT, so the line starts with it. That makes 33,334 extended
        // keys and 66,666 plain ones, 133,334 bytes in all.
        line += i % 3 == 0 ? " LEFT" : " x";
        expected += i % 3 == 0 ? keys::extended(keys::ScanLeft) : "x";
    }
    // The line has no newline at its end, so this also covers a last line that is not terminated.
    const Script script = parseScript(line, "s");
    EXPECT_EQ(std::get<QueueKeys>(script.commands[0]).keys, expected);
    // The string begins with a NUL, so the first key is two bytes long; a plain character is a key
    // of one byte, and an empty string has none.
    EXPECT_EQ(firstKey(expected), keys::extended(keys::ScanLeft));
    EXPECT_EQ(firstKey("x\0K"), "x");
    EXPECT_EQ(firstKey(""), "");
}

TEST(ScriptTest, AWaitMayLastFromNoTimeToAWholeDay) {
    const Script script = parseScript("wait 0\nwait 86400\n", "s");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(std::get<Wait>(script.commands[0]).seconds, 0.0);
    EXPECT_EQ(std::get<Wait>(script.commands[1]).seconds, 86400.0);
    // A wait includes its upper bound, so the refusal starts just above it, whereas start-time
    // already refuses 86400 itself.
    EXPECT_THROW(parseScript("wait 86400.001\n", "s"), ScriptError);
}

}  // namespace
}  // namespace quorvel::scripts
