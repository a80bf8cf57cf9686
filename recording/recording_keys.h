#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::recording {

// Every key the game can receive, each with its number in a code and its name in a script.
// Numbers are fixed for good: a code of this version means the same keys in every later program.
std::optional<int> keyNumber(std::string_view key);
std::optional<std::string> keyOfNumber(int number);
// The script's name of a key ("ESC", "LEFT", "ALT+X", "q", ...).
std::optional<std::string> keyName(std::string_view key);

}  // namespace quorvel::recording
