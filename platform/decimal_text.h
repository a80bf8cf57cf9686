#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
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

}  // namespace decimal_text_detail

// The whole text read as a finite decimal number such as "12", "-0.5" or "4.2e3": what
// std::from_chars accepts in its general format, without leading blanks, '+' or hexadecimal,
// correctly rounded. nullopt when anything is left over or the value is out of range. Standard
// libraries without a floating-point from_chars build it the same way.
inline std::optional<double> parseDecimal(std::string_view text) {
    // strtod rounds correctly but also takes blanks, '+', hexadecimal and the locale's decimal
    // point; the shape is checked first so that only plain decimals reach it. The program never
    // changes its locale from "C".
    if (!decimal_text_detail::isPlainDecimal(text))
        return std::nullopt;
    const std::string terminated(text);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    if (errno == ERANGE || end != terminated.c_str() + terminated.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace quorvel
