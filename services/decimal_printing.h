#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "services/decimal_text.h"

namespace quorvel {

namespace decimal_printing_detail {

// A finite magnitude written out exactly as decimal digits: its binary mantissa, as digits,
// multiplied or divided by its power of two. Every double's expansion fits the 800 digits.
inline decimal_text_detail::ExactDecimal exactDecimal(double magnitude) {
    // std::bit_cast is missing from some standard libraries still in use.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t whole = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (field != 0) {
        whole |= std::uint64_t{1} << 52;
        exponent = field - 1075;
    }
    decimal_text_detail::ExactDecimal number;
    char reversed[20];
    int length = 0;
    for (; whole != 0; whole /= 10)
        reversed[length++] = static_cast<char>(whole % 10);
    while (length > 0)
        number.append(static_cast<std::uint8_t>(reversed[--length]));
    number.point = number.count;
    number.trim();
    number.shift(exponent);
    return number;
}

// The first `kept` digits of the number, rounded at the next one with exact halves to the even
// neighbour, as printf rounds in the default rounding mode. The result has one digit more when
// the rounding carries out of the first ("999.6" kept to 3 gives "1000").
inline std::string roundedDigits(const decimal_text_detail::ExactDecimal& number, int kept) {
    std::string digits;
    for (int at = 0; at < kept; ++at)
        digits += static_cast<char>('0' + (at < number.count ? number.digits[at] : 0));
    if (kept >= 0 && number.roundsUpAt(kept)) {
        int at = kept - 1;
        for (; at >= 0 && digits[at] == '9'; --at)
            digits[at] = '0';
        if (at >= 0)
            ++digits[at];
        else
            digits.insert(digits.begin(), '1');
    }
    return digits;
}

}  // namespace decimal_printing_detail

// What printf's "%.{places}f" writes for a finite value, with up to 9 places, worked out with
// integers alone. Anything else is a fault of the caller (std::invalid_argument).
inline std::string fixedText(double value, int places) {
    using namespace decimal_printing_detail;
    if (!std::isfinite(value) || places < 0 || places > 9)
        throw std::invalid_argument("fixedText: a value or form it does not write");
    const decimal_text_detail::ExactDecimal number = exactDecimal(std::fabs(value));
    // The value times 10^places, rounded to a whole number, as its digits.
    std::string scaled = number.count == 0 ? "" : roundedDigits(number, number.point + places);
    if (scaled.size() <= static_cast<std::size_t>(places))
        scaled.insert(0, places + 1 - scaled.size(), '0');
    std::string text = std::signbit(value) ? "-" : "";
    text += scaled.substr(0, scaled.size() - places);
    if (places > 0)
        text += '.' + scaled.substr(scaled.size() - places);
    return text;
}

// What printf's "%.{places}E" writes for a finite value of at least 1 in magnitude, such as
// "3.40282347E+38", with up to 30 places, worked out with integers alone. Anything else is a
// fault of the caller (std::invalid_argument).
inline std::string exponentText(double value, int places) {
    using namespace decimal_printing_detail;
    if (!std::isfinite(value) || std::fabs(value) < 1 || places < 0 || places > 30)
        throw std::invalid_argument("exponentText: a value or form it does not write");
    const decimal_text_detail::ExactDecimal number = exactDecimal(std::fabs(value));
    std::string digits = roundedDigits(number, places + 1);
    int exponent = number.point - 1;
    if (digits.size() > static_cast<std::size_t>(places + 1)) {
        digits.pop_back();
        ++exponent;
    }
    std::string text = std::signbit(value) ? "-" : "";
    text += digits[0];
    if (places > 0)
        text += '.' + digits.substr(1);
    text += "E+";
    if (exponent < 10)
        text += '0';
    // Doubles reach no exponent of four digits.
    if (exponent >= 100)
        text += static_cast<char>('0' + exponent / 100);
    if (exponent >= 10)
        text += static_cast<char>('0' + exponent / 10 % 10);
    text += static_cast<char>('0' + exponent % 10);
    return text;
}

}  // namespace quorvel
