#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::tools {

// Text from the user echoed in a message, in single quotes: kept to one line of plain ASCII
// (other bytes shown as '?') and cut to `maxLength` characters whatever was typed.
std::string quoted(std::string_view text, std::size_t maxLength = 32);

}  // namespace quorvel::tools
