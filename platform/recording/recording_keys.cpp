/*
 * Gives keys stable numbers, each being the key's position in one table that is built at first use
 * and then stays unchanged. Lookups run from key string to number and back, and to a name by way
 * of the number. Whatever the table lacks yields nullopt.
 */
#include "platform/recording/recording_keys.h"

#include <vector>

#include "platform/key_codes.h"

namespace quorvel::recording {

namespace {

struct NamedKey {
    std::string name;
    std::string key;
};

// The order is the numbering of codes: new keys may only ever be added at the end.
std::vector<NamedKey> buildKeys() {
    std::vector<std::string> names;
    // The blank lies just below '!' and is added by name as SPACE.
    for (char c = '!'; c <= '~'; ++c)
        names.emplace_back(1, c);
    for (const char* name : {"SPACE", "ESC", "ENTER", "TAB", "BACKSPACE"})
        names.emplace_back(name);
    for (char c = 'A'; c <= 'Z'; ++c)
        names.push_back(std::string("CTRL+") + c);
    for (const char* name :
         {"LEFT", "RIGHT", "UP", "DOWN", "HOME", "END", "PGUP", "PGDN", "INS", "DEL"})
        names.emplace_back(name);
    for (int n = 1; n <= 10; ++n)
        names.push_back("F" + std::to_string(n));
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        names.push_back(std::string("ALT+") + c);
    std::vector<NamedKey> table;
    for (const std::string& name : names) {
        std::optional<std::string> key = keys::keyFromName(name);
        // A skipped name takes no number, so the names after it move up by one. Were keyFromName
        // to accept it later, their numbers would shift.
        if (!key)
            continue;
        // CTRL+H, CTRL+I and CTRL+M are BACKSPACE, TAB and ENTER: one number and name each.
        bool seen = false;
        for (const NamedKey& known : table)
            seen = seen || known.key == *key;
        // The first name wins, so ENTER must be listed before CTRL+M to be the name kept.
        if (!seen)
            table.push_back({name, *key});
    }
    return table;
}

const std::vector<NamedKey>& table() {
    static const std::vector<NamedKey> keys = buildKeys();
    return keys;
}

}  // namespace

std::optional<int> keyNumber(std::string_view key) {
    const std::vector<NamedKey>& keys = table();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].key == key)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<std::string> keyOfNumber(int number) {
    const std::vector<NamedKey>& keys = table();
    if (number < 0 || static_cast<std::size_t>(number) >= keys.size())
        return std::nullopt;
    return keys[static_cast<std::size_t>(number)].key;
}

// The name is the table's own: a key string entered as CTRL+M comes back as ENTER.
std::optional<std::string> keyName(std::string_view key) {
    const std::optional<int> number = keyNumber(key);
    if (!number)
        return std::nullopt;
    return table()[static_cast<std::size_t>(*number)].name;
}

}  // namespace quorvel::recording
