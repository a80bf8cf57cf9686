#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::drawing_commands {

// Appends text from the user, echoed in a message, in single quotes: kept to one line of plain
// ASCII (other bytes shown as '?') and cut to `maxLength` characters whatever was typed.
template <typename Text>
void appendQuoted(Text& out, std::string_view text, std::size_t maxLength = 32) {
    out.append('\'');
    for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out.append(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (text.size() > maxLength)
        out.append("...");
    out.append('\'');
}

}  // namespace quorvel::drawing_commands
