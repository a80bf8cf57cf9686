#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "services/decimal_printing.h"
#include "services/decimal_text.h"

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

// What the program read before its reader was written with integers: the C library's strtod,
// given only the plain forms. Its results must stay the same to the last bit.
std::optional<double> strtodReading(const std::string& text) {
    if (!decimal_text_detail::isPlainDecimal(text))
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void expectSameBits(const std::string& text) {
    const std::optional<double> read = parseDecimal(text);
    const std::optional<double> expected = strtodReading(text);
    ASSERT_EQ(read.has_value(), expected.has_value()) << '"' << text << '"';
    if (read) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*expected))
            << '"' << text << '"';
    }
}

std::string printed(const char* format, auto value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(DecimalTextTest, ReadsWhatStrtodReadsAtTheEdges) {
    // The ends of the double range, the smallest normals and what falls below them, and many
    // digits on either side of the point.
    const char* texts[] = {
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "-1.7976931348623157e308",
        "179769313486231580793728971405301e276",
        "2.2250738585072014e-308",
        "2.2250738585072013e-308",
        "2.2250738585072012e-308",
        "2.2250738585072011e-308",
        "1e-310",
        "4.9e-324",
        "2e-324",
        "1e-330",
        "-1e-320",
        "0e999999",
        "0.0e-999",
        "-0",
        "-0.000",
        "000000000000000000000.5",
        "0.000000000000000000001",
        "1e308",
        "1e309",
        "10e307",
        "0.01e310",
        "1e-307",
        "100e-310",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "0e-99999999999999999999",
        "86400",
        "86399.999999999999999",
        "43200.5",
        "0.054925472747863",
        "1.5e1",
        "7.2057594037927933e16",
        "9007199254740992.5",
        "9007199254740993.0000000000000000000000000000001",
        "9007199254740994.5",
        "4503599627370496.5",
        "4503599627370497.5",
        "18446744073709551615",
        "18446744073709551616",
        "123456789e-20",
    };
    for (const char* text : texts)
        expectSameBits(text);
    // More digits than the reader keeps, with a difference only after the 800th.
    const std::string longHalf = "9007199254740993" + std::string(900, '0');
    expectSameBits(longHalf + "e-900");
    expectSameBits(longHalf + "1e-900");
    expectSameBits("0." + std::string(1000, '0') + "1e1000");
    expectSameBits(std::string(400, '9') + "e-100");
}

TEST(DecimalTextTest, ReadsWhatStrtodReadsForPrintedAndHalfwayNumbers) {
    // Doubles written out to 17 digits and exactly, and the exact halfway points between
    // neighbours (which round to the even one) with a little added or taken away.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponents(-60, 60);
    std::uniform_real_distribution<double> fractions(1.0, 2.0);
    for (int n = 0; n < 3000; ++n) {
        const double value = std::ldexp(fractions(random), exponents(random));
        expectSameBits(printed("%.17g", value));
        expectSameBits(printed("%.16e", value));
        expectSameBits(printed("%.3f", value));
        const long double halfway =
            (static_cast<long double>(value) + std::nextafter(value, 1e300)) / 2;
        const std::string exact = printed("%.80Le", halfway);
        expectSameBits(exact);
        const std::size_t ePlace = exact.find('e');
        std::string above = exact;
        above.insert(ePlace, "1");
        expectSameBits(above);
        std::string below = exact;
        for (std::size_t at = ePlace - 1;; --at) {
            if (below[at] == '.')
                continue;
            if (below[at] != '0') {
                --below[at];
                break;
            }
            below[at] = '9';
        }
        expectSameBits(below);
    }
    // Short texts of every shape: the script and command-line numbers.
    std::uniform_int_distribution<int> digitCount(1, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        if (n % 3 == 0)
            text += '-';
        const int count = digitCount(random);
        const int pointAt = std::uniform_int_distribution<int>(0, count)(random);
        for (int d = 0; d < count; ++d) {
            if (d == pointAt && n % 2 == 0)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (n % 5 == 0)
            text += "e" + std::to_string(std::uniform_int_distribution<int>(-330, 330)(random));
        expectSameBits(text);
    }
}

TEST(DecimalPrintingTest, WritesWhatPrintfWrites) {
    // Whole and fractional values, exact halves at every place (which go to the even digit),
    // values that round up into a new digit, tiny, huge and negative ones.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -0.4,
                                  0.125,
                                  0.375,
                                  99.5,
                                  9.9999995,
                                  0.0000005,
                                  1e-9,
                                  5e-10,
                                  86399.5,
                                  1e17,
                                  -1e17,
                                  0x1p70,
                                  1e30,
                                  1.7976931348623157e308,
                                  1e-300,
                                  4.9e-324};
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponents(-40, 60);
    std::uniform_real_distribution<double> fractions(-2.0, 2.0);
    for (int n = 0; n < 4000; ++n)
        values.push_back(std::ldexp(fractions(random), exponents(random)));
    for (long long ticks : {0LL, 1LL, 786432LL, 1573039LL, 1573040LL})
        values.push_back((static_cast<double>(ticks) + 0.5) * (65536.0 / 1193182.0));
    for (double value : values) {
        for (int places : {0, 6, 9}) {
            const std::string format = "%." + std::to_string(places) + "f";
            EXPECT_EQ(fixedText(value, places), printed(format.c_str(), value)) << value;
        }
    }
}

TEST(DecimalPrintingTest, WritesExponentFormsAsPrintfDoes) {
    // Single-precision whole numbers, as the score holds them, halves of the ninth digit, a
    // carry into a new digit and the ends of the double range.
    std::vector<double> values = {
        1.0,          9.0,   123456789.0,           1234567885.0, 1234567895.0, 9999999995.0,
        9999999996.0, 1e17,  3.4028234663852886e38, 0x1p126,      -2e20,        1.5,
        12.345678905, 1e100, 1.7976931348623157e308};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> bits(0x3f800000u, 0x7f7fffffu);
    for (int n = 0; n < 4000; ++n)
        values.push_back(std::bit_cast<float>(bits(random)));
    for (double value : values)
        EXPECT_EQ(exponentText(value, 8), printed("%.8E", value)) << value;
}

TEST(DecimalPrintingTest, RefusesWhatItCannotWrite) {
    EXPECT_THROW(fixedText(INFINITY, 0), std::invalid_argument);
    EXPECT_THROW(fixedText(NAN, 0), std::invalid_argument);
    EXPECT_THROW(fixedText(1.0, 10), std::invalid_argument);
    EXPECT_THROW(exponentText(0.5, 8), std::invalid_argument);
    EXPECT_THROW(exponentText(-INFINITY, 8), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
