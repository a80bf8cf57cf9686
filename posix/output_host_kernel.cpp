#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "machine/output_host.h"

namespace quorvel {

// The kernel keeps O_NONBLOCK, so the open never waits, and poll tells when a pipe has room.
int openOutputDescriptor(const std::string& path, int flags, mode_t mode, bool blockingWrites) {
    const int descriptor = ::open(path.c_str(), flags, mode);
    if (descriptor < 0 || !blockingWrites)
        return descriptor;
    const int current = fcntl(descriptor, F_GETFL);
    if (current < 0 || fcntl(descriptor, F_SETFL, current & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

int waitToWrite(int descriptor, std::chrono::milliseconds limit) {
    pollfd watch{descriptor, POLLOUT, 0};
    return poll(&watch, 1, static_cast<int>(limit.count()));
}

}  // namespace quorvel
