#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::drawing_commands {

// Appends text from the user, echoed in a message, in single quotes: kept to one line of plain
// ASCII, every other byte (a control byte, DEL, anything above) shown as \x and two hex digits,
// and cut to `maxLength` characters between the quotes whatever was typed.
template <typename Text>
void appendQuoted(Text& out, std::string_view text, std::size_t maxLength = 32) {
    constexpr char Digits[] = "0123456789abcdef";
    out.append('\'');
    std::size_t shown = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool plain = c >= 0x20 && c < 0x7f;
        shown += plain ? 1 : 4;
        if (shown > maxLength)
            break;
        if (plain)
            out.append(static_cast<char>(c));
        else
            out.append('\\').append('x').append(Digits[c >> 4]).append(Digits[c & 15]);
    }
    if (i < text.size())
        out.append("...");
    out.append('\'');
}

}  // namespace quorvel::drawing_commands
