#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The text with every control byte (below 32, and 127) shown as \x and two hex digits, so that a
// name or word from the user can neither break an error line nor reach a terminal as a command.
std::string printableText(std::string_view text);

// Prints the line, made printable, and a newline on standard error.
void printErrorLine(std::string_view line);

}  // namespace quorvel
