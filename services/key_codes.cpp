/*
 * Turns the key names of a script into key strings: one character, or NUL and a scan code. A name
 * of one character stands for itself; a longer one is put in capitals on the stack, looked up in
 * the two name tables and then tried as F, ALT+ and CTRL+ forms, and the first match wins. The
 * ALT+ form uses letterScanCode, which callers can also use directly.
 */
#include "services/key_codes.h"

#include <array>
#include <cctype>
#include <utility>

namespace quorvel::keys {

namespace {

// The longest key name, "BACKSPACE"; no longer word can name a key.
constexpr std::size_t LongestName = 9;

// The name in capitals, in a buffer of the caller's: this runs for every key of a script line.
std::string_view upper(std::string_view text, std::array<char, LongestName>& buffer) {
    // There is no bounds check: text must fit LongestName, and the returned view is good only
    // while the buffer lives.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::string_view(buffer.data(), text.size());
}

constexpr std::array<std::pair<std::string_view, unsigned char>, 10> ExtendedNames{{
    {"LEFT", ScanLeft},
    {"RIGHT", ScanRight},
    {"UP", ScanUp},
    {"DOWN", ScanDown},
    {"HOME", ScanHome},
    {"END", ScanEnd},
    {"PGUP", ScanPageUp},
    {"PGDN", ScanPageDown},
    {"INS", ScanInsert},
    {"DEL", ScanDelete},
}};

constexpr std::array<std::pair<std::string_view, char>, 5> CharacterNames{{
    {"ESC", Escape},
    {"ENTER", Enter},
    {"SPACE", ' '},
    {"TAB", Tab},
    {"BACKSPACE", Backspace},
}};

}  // namespace

std::optional<unsigned char> letterScanCode(char letter) {
    // The letter keys in the order of their scan codes, row by row of the PC keyboard.
    constexpr std::array<std::pair<std::string_view, unsigned char>, 3> Rows{{
        {"QWERTYUIOP", 16},
        {"ASDFGHJKL", 30},
        {"ZXCVBNM", 44},
    }};
    // The inner cast matters because toupper is undefined for a negative char.
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& [row, first] : Rows) {
        std::size_t at = row.find(wanted);
        // 'S' is at index 1 of the row that starts at 30, so it gives 31.
        if (at != std::string_view::npos)
            return static_cast<unsigned char>(first + at);
    }
    return std::nullopt;
}

std::optional<std::string> keyFromName(std::string_view name) {
    // One character keeps its case, so "a" and "A" stay different keys; a space has to be written
    // as SPACE.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isprint(c) && c != ' ')
            return std::string(name);
        return std::nullopt;
    }
    // Must come before upper, whose buffer holds no more than this.
    if (name.size() > LongestName)
        return std::nullopt;
    std::array<char, LongestName> buffer;
    const std::string_view key = upper(name, buffer);
    for (const auto& [text, code] : CharacterNames) {
        if (key == text)
            return std::string(1, code);
    }
    for (const auto& [text, code] : ExtendedNames) {
        if (key == text)
            return extended(code);
    }
    if (key.size() >= 2 && key[0] == 'F') {
        // Comparing text rather than a parsed number refuses "F03" and "F11"; "F3" gives 59 + 3 -
        // 1 = 61.
        std::string_view number = key.substr(1);
        for (int n = 1; n <= 10; ++n) {
            if (number == std::to_string(n))
                return extended(static_cast<unsigned char>(ScanF1 + n - 1));
        }
        return std::nullopt;
    }
    if (key.size() == 5 && key.starts_with("ALT+")) {
        char c = key[4];
        if (c >= '1' && c <= '9')
            return extended(static_cast<unsigned char>(ScanAltDigit1 + (c - '1')));
        // Zero comes after nine here, so ALT+0 is 120 + 9 = 129.
        if (c == '0')
            return extended(static_cast<unsigned char>(ScanAltDigit1 + 9));
        if (auto scan = letterScanCode(c))
            return extended(*scan);
        return std::nullopt;
    }
    // CTRL+A to CTRL+Z become 1 to 26, so CTRL+M equals ENTER and CTRL+H equals BACKSPACE.
    if (key.size() == 6 && key.starts_with("CTRL+") && key[5] >= 'A' && key[5] <= 'Z') {
        return std::string(1, static_cast<char>(key[5] - 'A' + 1));
    }
    return std::nullopt;
}

}  // namespace quorvel::keys
