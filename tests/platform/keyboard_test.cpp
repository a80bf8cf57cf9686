/*
 * Feeds keys to a QueuedKeyboard through a list and checks what each kind of read returns, then
 * checks the lookup of key names on its own. pollKey hands over an extended key in one piece,
 * while waitKey gives its NUL first and holds the scan code back for the next wait. Both read from
 * the same source, so the tests mix them to see that neither disturbs the other.
 */
#include <gtest/gtest.h>

#include <deque>

#include "machine/queued_keyboard.h"
#include "services/key_codes.h"

namespace quorvel {
namespace {

// A queue filled by the test; a blocking read of an empty queue is a test failure.
class ListSource final : public KeySource {
  public:
    std::optional<std::string> takeKey(KeyWait wait) override {
        if (keys.empty()) {
            EXPECT_EQ(wait, KeyWait::Poll) << "waitKey would block for ever";
            // After the failure is recorded, "?" gives the blocked reader a key to return with, so
            // the test goes on.
            return wait == KeyWait::Poll ? std::nullopt : std::optional<std::string>("?");
        }
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
    std::deque<std::string> keys;
};

const std::string Left = keys::extended(keys::ScanLeft);

TEST(KeyboardTest, PollReturnsEmptyWithoutKeysAndWholeExtendedKeys) {
    ListSource source;
    QueuedKeyboard keyboard(source);
    EXPECT_EQ(keyboard.pollKey(), "");
    source.keys = {Left, "a"};
    EXPECT_EQ(keyboard.pollKey(), Left);
    EXPECT_EQ(keyboard.pollKey(), "a");
}

TEST(KeyboardTest, WaitKeySplitsAnExtendedKeyOverTwoCalls) {
    ListSource source;
    QueuedKeyboard keyboard(source);
    source.keys = {Left, "x"};
    // Built by length, since the plain literal "\0" would become an empty string, which means no
    // key.
    EXPECT_EQ(keyboard.waitKey(), std::string(1, '\0'));
    EXPECT_EQ(keyboard.waitKey(), std::string(1, '\x4b'));
    EXPECT_EQ(keyboard.waitKey(), "x");
}

TEST(KeyboardTest, HeldBackScanCodeIsInvisibleToPollsAndReturnedByTheNextWait) {
    ListSource source;
    QueuedKeyboard keyboard(source);
    source.keys = {Left};
    EXPECT_EQ(keyboard.waitKey(), std::string(1, '\0'));
    // A newer key arrives while 0x4b is held back; the polls must find that key and then nothing.
    source.keys = {"q"};
    EXPECT_EQ(keyboard.pollKey(), "q");
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_EQ(keyboard.waitKey(), std::string(1, '\x4b'));  // at once, without reading the queue
    EXPECT_EQ(keyboard.pollKey(), "");
}

TEST(KeyboardTest, AltNReachesAMenuAsNulThenTheDigitOne) {
    ListSource source;
    QueuedKeyboard keyboard(source);
    // ALT+N has scan code 49, which is also the character '1'.
    source.keys = {*keys::keyFromName("ALT+N")};
    EXPECT_EQ(keyboard.waitKey(), std::string(1, '\0'));
    EXPECT_EQ(keyboard.waitKey(), "1");
}

TEST(KeyNamesTest, NamesGiveTheirKeyStrings) {
    struct Case {
        const char* name;
        std::string key;
    };
    // "enter" and "ALT+m" show that names ignore case, while a single character keeps its own: K
    // and k differ.
    const Case cases[] = {
        {"ESC", "\x1b"},
        {"enter", "\r"},
        {"SPACE", " "},
        {"TAB", "\t"},
        {"BACKSPACE", "\b"},
        {"LEFT", keys::extended(75)},
        {"RIGHT", keys::extended(77)},
        {"UP", keys::extended(72)},
        {"DOWN", keys::extended(80)},
        {"HOME", keys::extended(71)},
        {"END", keys::extended(79)},
        {"PGUP", keys::extended(73)},
        {"PGDN", keys::extended(81)},
        {"INS", keys::extended(82)},
        {"DEL", keys::extended(83)},
        {"F1", keys::extended(59)},
        {"F10", keys::extended(68)},
        {"ALT+Q", keys::extended(16)},
        {"ALT+m", keys::extended(50)},
        {"ALT+1", keys::extended(120)},
        {"ALT+0", keys::extended(129)},
        {"CTRL+A", "\x01"},
        {"CTRL+Z", "\x1a"},
        {"K", "K"},
        {"k", "k"},
        {"#", "#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::keyFromName(c.name), c.key) << c.name;
    // ESCAPE and LEFTY begin with valid names, so a match on the beginning alone would wrongly
    // accept them.
    for (const char* bad : {"F0", "F11", "ALT+", "ALT+!", "CTRL+1", "ESCAPE", " ", "LEFTY"}) {
        EXPECT_FALSE(keys::keyFromName(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace quorvel
