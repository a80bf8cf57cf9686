#pragma once

#include <sys/types.h>

#include <string>

namespace quorvel {

// open(2) for a file the program writes to, with flags that include O_NONBLOCK: it never waits
// for the other end of a FIFO, and a FIFO that nobody reads fails at once with ENXIO. Returns
// the descriptor, or -1 with errno set.
int openNonBlocking(const std::string& path, int flags, mode_t mode);

}  // namespace quorvel
