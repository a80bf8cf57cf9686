/*
 * Prints error lines with their control bytes escaped.
 */
#include "app/error_line.h"

#include <unistd.h>

#include "machine/standard_stream.h"

namespace quorvel {

std::string printableText(std::string_view text) {
    constexpr char Digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        // As a signed char, bytes from 128 up would be negative and count as control bytes; this
        // way UTF-8 text passes unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            shown += {'\\', 'x', Digits[byte >> 4], Digits[byte & 15]};
        else
            shown += c;
    }
    return shown;
}

void printErrorLine(std::string_view line) {
    writeStandardStream(STDERR_FILENO, printableText(line) + "\n");
}

}  // namespace quorvel
