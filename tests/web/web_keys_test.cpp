/*
 * Checks how decodeWebKey turns the page's key numbers into the key strings the game reads, into
 * signals, or into nothing. A number is a plain character code, or a scan code or character added
 * to ExtendedBase or AltBase, and RepeatFlag can be set on top. The PageKeys test looks up each
 * browser key by name and decodes the number found there, so the table and the decoder are checked
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "backends/web/web_keys.h"
#include "services/key_codes.h"

namespace quorvel::web {
namespace {

struct KeyCase {
    int code;
    std::string key;
};

TEST(WebKeysTest, CodesBecomeThePcKeyStrings) {
    // Alt with a digit follows the order of the key row, not of the characters: 1 to 9 give 120 to
    // 128, and 0 comes after 9 with 129.
    const KeyCase cases[] = {
        {'a', "a"},
        {'P', "P"},
        {'5', "5"},
        {' ', " "},
        {'~', "~"},
        {27, "\x1b"},
        {13, "\r"},
        {ExtendedBase + keys::ScanLeft, keys::extended(keys::ScanLeft)},
        {ExtendedBase + keys::ScanF1 + 9, keys::extended(68)},
        {AltBase + 'N', keys::extended(49)},  // Alt+N has the scan code of "1"
        {AltBase + 'Q', keys::extended(16)},
        {AltBase + 'M', keys::extended(50)},
        {AltBase + '1', keys::extended(120)},
        {AltBase + '9', keys::extended(128)},
        {AltBase + '0', keys::extended(129)},
    };
    for (const KeyCase& c : cases) {
        std::optional<WebKey> press = decodeWebKey(c.code);
        // An assertion that stops the test, since the lines below dereference the result.
        ASSERT_TRUE(press) << c.code;
        EXPECT_EQ(press->effect, WebKeyEffect::Key) << c.code;
        EXPECT_FALSE(press->repeated) << c.code;
        EXPECT_EQ(press->key, c.key) << c.code;
    }
}

// The page sends these browser keys by the numbers of its table, which the build writes from
// PageKeys: each reaches the game as the PC's key, ESC, Enter and Backspace as their characters and
// the arrows and the editing keys by their scan codes.
TEST(WebKeysTest, ThePagesKeysBecomeThePcKeys) {
    const std::pair<std::string_view, std::string> expected[] = {
        {"Escape", "\x1b"},
        {"Enter", "\r"},
        {"Backspace", "\b"},
        {"ArrowUp", keys::extended(72)},
        {"ArrowDown", keys::extended(80)},
        {"ArrowLeft", keys::extended(75)},
        {"ArrowRight", keys::extended(77)},
        {"Home", keys::extended(71)},
        {"End", keys::extended(79)},
        {"PageUp", keys::extended(73)},
        {"PageDown", keys::extended(81)},
        {"Insert", keys::extended(82)},
        {"Delete", keys::extended(83)},
    };
    // The loop walks only the expected names, so the equal sizes are what make an entry added to
    // PageKeys alone fail here.
    ASSERT_EQ(PageKeys.size(), std::size(expected));
    for (const auto& [name, key] : expected) {
        const auto entry = std::find_if(PageKeys.begin(), PageKeys.end(),
                                        [&](const PageKey& page) { return page.name == name; });
        ASSERT_NE(entry, PageKeys.end()) << name;
        std::optional<WebKey> press = decodeWebKey(entry->code);
        ASSERT_TRUE(press) << name;
        EXPECT_EQ(press->effect, WebKeyEffect::Key) << name;
        EXPECT_EQ(press->key, key) << name;
    }
}

TEST(WebKeysTest, RepeatsAreMarkedAndTheSignalsAreNoKeys) {
    // The flag is combined with an ordinary code; decoding must report it in repeated and still
    // give the same key string as without it.
    std::optional<WebKey> held = decodeWebKey((ExtendedBase + keys::ScanRight) | RepeatFlag);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->repeated);
    EXPECT_EQ(held->key, keys::extended(keys::ScanRight));

    std::optional<WebKey> breakKey = decodeWebKey(BreakCode);
    ASSERT_TRUE(breakKey);
    EXPECT_EQ(breakKey->effect, WebKeyEffect::EndProgram);
    EXPECT_EQ(decodeWebKey(PauseWantedCode)->effect, WebKeyEffect::WantPause);
    EXPECT_EQ(decodeWebKey(PauseForgottenCode)->effect, WebKeyEffect::ForgetPause);
}

TEST(WebKeysTest, NumbersThatStandForNoKeyAreDropped) {
    // Several values sit just past a valid range: 127 follows '~' (126), and 'a' - 'A' + 'Z' + 1
    // is 97 - 65 + 90 + 1 = 123, the character after 'z'. ExtendedBase alone carries scan code 0.
    for (int code : {-1, 0, 127, 200, ExtendedBase, AltBase + '!', AltBase + 'a' - 'A' + 'Z' + 1,
                     PauseForgottenCode + 1, 4000}) {
        EXPECT_FALSE(decodeWebKey(code)) << code;
    }
}

}  // namespace
}  // namespace quorvel::web
