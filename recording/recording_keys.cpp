#include "recording/recording_keys.h"

#include <array>
#include <cstdint>

#include "services/key_codes.h"

namespace quorvel::recording {

namespace {

// One key the game can receive: its key string (one or two bytes) and its name in a script.
struct KeyEntry {
    std::array<char, 2> key{};
    std::uint8_t keyLength = 0;
    std::array<char, 10> name{};
    std::uint8_t nameLength = 0;

    std::string_view keyText() const { return {key.data(), keyLength}; }
    std::string_view nameText() const { return {name.data(), nameLength}; }
};

constexpr std::size_t KeyCount = 178;

// The keys in the order that numbers them in a code, worked out when the program is compiled:
// every printable character, the named keys, CTRL+letters, the extended keys, F1 to F10 and the
// Alt keys. New keys may only ever be added at the end.
constexpr std::array<KeyEntry, KeyCount> buildTable() {
    std::array<KeyEntry, KeyCount> table{};
    std::size_t at = 0;
    auto add = [&](std::string_view key, std::string_view prefix, std::string_view name) {
        KeyEntry& entry = table[at++];
        for (std::size_t i = 0; i < key.size(); ++i)
            entry.key[i] = key[i];
        entry.keyLength = static_cast<std::uint8_t>(key.size());
        for (char c : prefix)
            entry.name[entry.nameLength++] = c;
        for (char c : name)
            entry.name[entry.nameLength++] = c;
    };
    auto addExtended = [&](unsigned char scanCode, std::string_view prefix, std::string_view name) {
        const char key[2] = {'\0', static_cast<char>(scanCode)};
        add(std::string_view(key, 2), prefix, name);
    };
    for (char c = '!'; c <= '~'; ++c)
        add(std::string_view(&c, 1), "", std::string_view(&c, 1));
    add(" ", "", "SPACE");
    add(keys::EscapeKey, "", "ESC");
    add("\r", "", "ENTER");
    add("\t", "", "TAB");
    add("\b", "", "BACKSPACE");
    // CTRL+H, CTRL+I and CTRL+M are BACKSPACE, TAB and ENTER, named once.
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c == 'H' || c == 'I' || c == 'M')
            continue;
        const char key = static_cast<char>(c - 'A' + 1);
        add(std::string_view(&key, 1), "CTRL+", std::string_view(&c, 1));
    }
    addExtended(keys::ScanLeft, "", "LEFT");
    addExtended(keys::ScanRight, "", "RIGHT");
    addExtended(keys::ScanUp, "", "UP");
    addExtended(keys::ScanDown, "", "DOWN");
    addExtended(keys::ScanHome, "", "HOME");
    addExtended(keys::ScanEnd, "", "END");
    addExtended(keys::ScanPageUp, "", "PGUP");
    addExtended(keys::ScanPageDown, "", "PGDN");
    addExtended(keys::ScanInsert, "", "INS");
    addExtended(keys::ScanDelete, "", "DEL");
    for (int n = 1; n <= 10; ++n) {
        const char digits[2] = {static_cast<char>(n == 10 ? '1' : '0' + n), '0'};
        addExtended(static_cast<unsigned char>(keys::ScanF1 + n - 1), "F",
                    std::string_view(digits, n == 10 ? 2 : 1));
    }
    // The scan codes of the letter keys, as Alt+letter reports them: the PC keyboard's rows.
    constexpr std::string_view Rows = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
    for (char c = 'A'; c <= 'Z'; ++c)
        addExtended(static_cast<unsigned char>(16 + Rows.find(c)), "ALT+", std::string_view(&c, 1));
    for (char c = '0'; c <= '9'; ++c) {
        const int index = c == '0' ? 9 : c - '1';
        addExtended(static_cast<unsigned char>(keys::ScanAltDigit1 + index), "ALT+",
                    std::string_view(&c, 1));
    }
    return table;
}

constexpr std::array<KeyEntry, KeyCount> Table = buildTable();

}  // namespace

std::optional<int> keyNumber(std::string_view key) {
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (Table[i].keyText() == key)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<std::string> keyOfNumber(int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= Table.size())
        return std::nullopt;
    return std::string(Table[static_cast<std::size_t>(number)].keyText());
}

std::optional<std::string> keyName(std::string_view key) {
    const std::optional<int> number = keyNumber(key);
    if (!number)
        return std::nullopt;
    return std::string(Table[static_cast<std::size_t>(*number)].nameText());
}

}  // namespace quorvel::recording
