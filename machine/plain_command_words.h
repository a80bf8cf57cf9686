#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The words of a command line that means nothing more to a shell than "run this program with these
// arguments" (letters, digits and / : # . _ - between single spaces), or nothing. Both command
// runners take such a line as a drawing command's run.
std::optional<std::vector<std::string>> plainCommandWords(std::string_view commandLine);

}  // namespace quorvel
