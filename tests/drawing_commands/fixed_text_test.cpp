/*
 * Fills a FixedText through its constructor and its append calls, then reads it back as a view and
 * as an iterator range.
 */
#include "drawing_commands/fixed_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quorvel::drawing_commands {
namespace {

TEST(FixedTextTest, NumbersReadAsDecimalsWhateverTheirSign) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {224000, "224000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        FixedText<32> text("n=");
        text.appendNumber(c.value);
        EXPECT_EQ(text.view(), std::string("n=") + c.text);
    }
}

TEST(FixedTextTest, TextBeyondTheCapacityIsCutOff) {
    FixedText<8> text("abcdef");
    // "abcdef" leaves two of the eight places, so 'g' and 'h' still fit and "ij", 'k' and the
    // digits of 12345 are dropped.
    text.append("ghij").append('k').appendNumber(12345);
    EXPECT_EQ(text.view(), "abcdefgh");
    EXPECT_EQ(std::string(text.begin(), text.end()), "abcdefgh");
}

}  // namespace
}  // namespace quorvel::drawing_commands
