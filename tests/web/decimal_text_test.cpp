#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/decimal_text.h"

namespace quorvel {
namespace {

// The replacement must read exactly what std::from_chars reads, where a library has it.
std::optional<double> fromChars(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

TEST(DecimalTextTest, ReadsWhatFromCharsReads) {
    const char* texts[] = {
        "0",
        "12",
        "-0.5",
        "43200",
        "86399.99",
        ".5",
        "5.",
        "1e3",
        "4.2E-2",
        "1e+2",
        "0.1",
        "0.30000000000000004",
        "123456789012345678901234567890",
        "2.2250738585072014e-308",
        "9007199254740993",
        "1e400",
        "1e-400",
        "",
        " 1",
        "1 ",
        "+1",
        "0x10",
        "1e",
        "1e+",
        ".",
        "-",
        "--1",
        "1.2.3",
        "inf",
        "nan",
        "1,5",
        "١",
        "1_000",
    };
    for (const char* text : texts) {
        EXPECT_EQ(parseDecimal(text), fromChars(text)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace quorvel
