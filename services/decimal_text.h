#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace quorvel {

namespace decimal_text_detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at `at`.
inline std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

inline bool isPlainDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    const std::size_t whole = digitsAt(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitsAt(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponent = digitsAt(text, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    return at == text.size();
}

// A decimal number held as its digits, 0.d[0]d[1]... times ten to the power `point`, that can be
// multiplied and divided by powers of two exactly. Eight hundred digits decide the rounding of
// every double: a number with more differs from every halfway point between two doubles within
// its first 800 digits, so the rest only needs to be known to be zero or not (`truncated`).
struct ExactDecimal {
    static constexpr int Capacity = 800;
    // The widest shift one pass takes: a digit times 2^60 plus a carry still fits 64 bits.
    static constexpr int WidestShift = 60;

    std::array<std::uint8_t, Capacity> digits{};
    int count = 0;
    int point = 0;
    bool truncated = false;

    void append(std::uint8_t digit) {
        if (count < Capacity)
            digits[count++] = digit;
        else if (digit != 0)
            truncated = true;
    }

    void trim() {
        while (count > 0 && digits[count - 1] == 0)
            --count;
        if (count == 0)
            point = 0;
    }

    void shiftLeft(int k) {
        // The digits of the product come out lowest first; they are kept aside, then put back
        // highest first.
        std::array<std::uint8_t, Capacity + 20> lowestFirst{};
        int produced = 0;
        std::uint64_t carry = 0;
        for (int r = count - 1; r >= 0; --r) {
            carry += static_cast<std::uint64_t>(digits[r]) << k;
            lowestFirst[produced++] = static_cast<std::uint8_t>(carry % 10);
            carry /= 10;
        }
        while (carry > 0) {
            lowestFirst[produced++] = static_cast<std::uint8_t>(carry % 10);
            carry /= 10;
        }
        point += produced - count;
        count = 0;
        for (int r = produced - 1; r >= 0; --r)
            append(lowestFirst[r]);
        trim();
    }

    void shiftRight(int k) {
        int read = 0;
        int write = 0;
        std::uint64_t value = 0;
        // Enough leading digits to give the first digit of the quotient.
        for (; (value >> k) == 0; ++read) {
            if (read >= count) {
                if (value == 0) {
                    count = 0;
                    return;
                }
                while ((value >> k) == 0) {
                    value *= 10;
                    ++read;
                }
                break;
            }
            value = value * 10 + digits[read];
        }
        point -= read - 1;
        const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
        for (; read < count; ++read) {
            const std::uint64_t digit = value >> k;
            value &= mask;
            digits[write++] = static_cast<std::uint8_t>(digit);
            value = value * 10 + digits[read];
        }
        while (value > 0) {
            const std::uint64_t digit = value >> k;
            value &= mask;
            if (write < Capacity)
                digits[write++] = static_cast<std::uint8_t>(digit);
            else if (digit > 0)
                truncated = true;
            value *= 10;
        }
        count = write;
        trim();
    }

    // Multiplies by 2^k, or divides by 2^-k.
    void shift(int k) {
        if (count == 0)
            return;
        for (; k > WidestShift; k -= WidestShift)
            shiftLeft(WidestShift);
        for (; k < -WidestShift; k += WidestShift)
            shiftRight(WidestShift);
        if (k > 0)
            shiftLeft(k);
        else if (k < 0)
            shiftRight(-k);
    }

    // Whether the number rounds up at digit `at`; exact halves go to the even neighbour.
    bool roundsUpAt(int at) const {
        if (at < 0 || at >= count)
            return false;
        if (digits[at] == 5 && at + 1 == count) {
            if (truncated)
                return true;
            return at > 0 && digits[at - 1] % 2 == 1;
        }
        return digits[at] >= 5;
    }

    // The number rounded to a whole one, for numbers below 2^64.
    std::uint64_t rounded() const {
        std::uint64_t whole = 0;
        int at = 0;
        for (; at < point && at < count; ++at)
            whole = whole * 10 + digits[at];
        for (; at < point; ++at)
            whole *= 10;
        if (roundsUpAt(point))
            ++whole;
        return whole;
    }
};

// The double nearest to a nonzero number, or nullopt when that lies beyond the normal doubles
// (too large, or so small that it would lose precision or become zero).
inline std::optional<std::uint64_t> nearestNormalBits(ExactDecimal& number) {
    constexpr int MantissaBits = 52;
    constexpr int Bias = -1023;
    constexpr int LargestExponentField = 0x7ff;
    if (number.point > 310 || number.point < -310)
        return std::nullopt;
    // Powers of two that move the point by at most the given number of places, so that scaling
    // never overshoots the range [0.5, 1).
    constexpr std::array<int, 9> ShiftForPlaces{1, 3, 6, 9, 13, 16, 19, 23, 26};
    auto shiftFor = [&](int places) {
        return places >= static_cast<int>(ShiftForPlaces.size()) ? 27 : ShiftForPlaces[places];
    };
    int exponent = 0;
    while (number.point > 0) {
        const int n = shiftFor(number.point);
        number.shift(-n);
        exponent += n;
    }
    while (number.point < 0 || (number.point == 0 && number.digits[0] < 5)) {
        const int n = shiftFor(-number.point);
        number.shift(n);
        exponent -= n;
    }
    // From [0.5, 1) to the doubles' [1, 2).
    --exponent;
    number.shift(MantissaBits + 1);
    std::uint64_t mantissa = number.rounded();
    if (mantissa == (std::uint64_t{2} << MantissaBits)) {
        mantissa >>= 1;
        ++exponent;
    }
    // Rounded as if exponents had no bounds, as the C library decides what is too small.
    if (exponent < Bias + 1 || exponent - Bias >= LargestExponentField)
        return std::nullopt;
    return (mantissa & ((std::uint64_t{1} << MantissaBits) - 1)) |
           (static_cast<std::uint64_t>(exponent - Bias) << MantissaBits);
}

}  // namespace decimal_text_detail

// The whole text read as a finite decimal number such as "12", "-0.5" or "4.2e3": what
// std::from_chars accepts in its general format, without leading blanks, '+' or hexadecimal,
// correctly rounded. nullopt when anything is left over, or the value is too large for a double
// or too small for a normal one (as the C library's strtod reports a range error for both). The
// digits are worked out with integers alone, so no floating-point library code is needed.
inline std::optional<double> parseDecimal(std::string_view text) {
    using decimal_text_detail::isDigit;
    if (!decimal_text_detail::isPlainDecimal(text))
        return std::nullopt;
    decimal_text_detail::ExactDecimal number;
    std::size_t at = 0;
    const bool negative = text[at] == '-';
    if (negative)
        ++at;
    // The point's place among the significant digits, which start at the first nonzero one.
    long long point = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        if (number.count == 0 && text[at] == '0')
            continue;
        number.append(static_cast<std::uint8_t>(text[at] - '0'));
        ++point;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            if (number.count == 0 && text[at] == '0') {
                --point;
                continue;
            }
            number.append(static_cast<std::uint8_t>(text[at] - '0'));
        }
    }
    if (at < text.size()) {
        ++at;
        const bool negativeExponent = text[at] == '-';
        if (text[at] == '-' || text[at] == '+')
            ++at;
        // Far beyond any double's range either way; larger exponents change nothing.
        long long exponent = 0;
        for (; at < text.size(); ++at)
            exponent = std::min(exponent * 10 + (text[at] - '0'), 100'000'000LL);
        point += negativeExponent ? -exponent : exponent;
    }
    number.trim();
    std::uint64_t bits = 0;
    if (number.count != 0) {
        number.point = static_cast<int>(std::clamp(point, -100'000'000LL, 100'000'000LL));
        const std::optional<std::uint64_t> magnitude =
            decimal_text_detail::nearestNormalBits(number);
        if (!magnitude)
            return std::nullopt;
        bits = *magnitude;
    }
    if (negative)
        bits |= std::uint64_t{1} << 63;
    // std::bit_cast is missing from some standard libraries still in use.
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace quorvel
