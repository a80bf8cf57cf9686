/*
 * Copies byte by byte up to the limit, which the dots don't count towards: with maxLength 3, a, b,
 * newline, c becomes 'ab?...'.
 */
#include "tools/quoted_text.h"

namespace quorvel::tools {

std::string quoted(std::string_view text, std::size_t maxLength) {
    std::string result = "'";
    for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        result += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (text.size() > maxLength) {
        result += "...";
    }
    return result + "'";
}

}  // namespace quorvel::tools
