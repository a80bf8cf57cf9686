#pragma once

#include <string_view>

namespace quorvel {

// Writes all of text to standard output or standard error (STDOUT_FILENO, STDERR_FILENO) with
// write(2), going on after a signal; false when the stream refuses it. What the program prints
// there goes out at once, one write per line where it can, and without stdio, which the page
// would otherwise carry for a few lines of text.
bool writeStandardStream(int descriptor, std::string_view text);

}  // namespace quorvel
