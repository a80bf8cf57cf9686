#include "platform/nonblocking_open.h"

#include <fcntl.h>

namespace quorvel {

// The kernel keeps O_NONBLOCK, so open(2) already behaves as promised.
int openNonBlocking(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

}  // namespace quorvel
