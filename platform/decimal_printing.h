#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace decimal_printing_detail {

using Wide = unsigned __int128;

// A finite double as a whole number times a power of two, exactly.
struct BinaryParts {
    bool negative;
    std::uint64_t whole;
    int exponent;
};

inline BinaryParts binaryParts(double value) {
    // std::bit_cast is missing from some standard libraries still in use.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0)
        return {(bits >> 63) != 0, fraction, -1074};
    return {(bits >> 63) != 0, fraction | (std::uint64_t{1} << 52), field - 1075};
}

inline Wide powerOfTen(int places) {
    Wide power = 1;
    for (int n = 0; n < places; ++n)
        power *= 10;
    return power;
}

inline std::string digitsOf(Wide number) {
    std::string reversed;
    do {
        reversed += static_cast<char>('0' + static_cast<int>(number % 10));
        number /= 10;
    } while (number != 0);
    return std::string(reversed.rbegin(), reversed.rend());
}

// The magnitude times 10^places rounded to a whole number, exact halves to the even one, as
// the C library's printf rounds in the default rounding mode.
inline Wide scaledAndRounded(const BinaryParts& parts, int places) {
    const Wide scaled = static_cast<Wide>(parts.whole) * powerOfTen(places);
    if (parts.exponent >= 0)
        return scaled << parts.exponent;
    const int shift = -parts.exponent;
    if (shift >= 127)
        return 0;  // Below a half: the scaled value is under 2^83.
    Wide quotient = scaled >> shift;
    const Wide remainder = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

}  // namespace decimal_printing_detail

// What printf's "%.{places}f" writes, worked out with integers alone: a finite value whose
// magnitude times 10^places is below 2^120, with up to 9 places. Anything else is a fault of the
// caller (std::invalid_argument).
inline std::string fixedText(double value, int places) {
    using namespace decimal_printing_detail;
    if (!std::isfinite(value) || places < 0 || places > 9 ||
        std::fabs(value) >= 0x1p120 / static_cast<double>(powerOfTen(places))) {
        throw std::invalid_argument("fixedText: a value or form it does not write");
    }
    const BinaryParts parts = binaryParts(value);
    const std::string digits = digitsOf(scaledAndRounded(parts, places));
    std::string text = parts.negative ? "-" : "";
    const int wholeDigits = static_cast<int>(digits.size()) - places;
    if (wholeDigits <= 0) {
        text += '0';
        if (places > 0)
            text += '.' + std::string(-wholeDigits, '0') + digits;
    } else {
        text += digits.substr(0, wholeDigits);
        if (places > 0)
            text += '.' + digits.substr(wholeDigits);
    }
    return text;
}

// What printf's "%.{places}E" writes for a whole number from 1 up to 2^128, such as
// "3.40282347E+38", worked out with integers alone. Anything else is a fault of the caller
// (std::invalid_argument).
inline std::string exponentText(double value, int places) {
    using namespace decimal_printing_detail;
    if (!std::isfinite(value) || std::fabs(value) < 1 || std::fabs(value) >= 0x1p128 ||
        value != std::trunc(value) || places < 0 || places > 30) {
        throw std::invalid_argument("exponentText: a value or form it does not write");
    }
    const BinaryParts parts = binaryParts(value);
    const Wide whole = scaledAndRounded(parts, 0);
    int exponent = static_cast<int>(digitsOf(whole).size()) - 1;
    Wide kept = whole;
    if (exponent > places) {
        const Wide dropped = powerOfTen(exponent - places);
        kept = whole / dropped;
        const Wide remainder = whole % dropped;
        if (remainder * 2 > dropped || (remainder * 2 == dropped && (kept & 1) != 0))
            ++kept;
        if (kept == powerOfTen(places + 1)) {
            kept /= 10;
            ++exponent;
        }
    } else {
        kept = whole * powerOfTen(places - exponent);
    }
    const std::string digits = digitsOf(kept);
    std::string text = parts.negative ? "-" : "";
    text += digits.substr(0, 1);
    if (places > 0)
        text += '.' + digits.substr(1);
    text += "E+";
    text += digitsOf(static_cast<Wide>(exponent / 10));
    text += static_cast<char>('0' + exponent % 10);
    return text;
}

}  // namespace quorvel
