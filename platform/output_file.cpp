/*
 * Opens output files without waiting for a reader and writes text to them in full. The
 * OutputWaiting chosen at opening decides how writeWhole later meets a full pipe: a Blocking
 * descriptor waits inside write, a Bounded one returns to the poll loop, which can give up. The
 * resulting code goes to outputFailureReason for its wording.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/nonblocking_open.h"

namespace quorvel {

int openOutputFile(const std::string& path, int extraFlags, OutputWaiting waiting) {
    const int descriptor =
        openNonBlocking(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | extraFlags, 0644);
    // Bounded keeps O_NONBLOCK, without which write would never report EAGAIN and the wait limit
    // would not apply.
    if (descriptor < 0 || waiting == OutputWaiting::Bounded)
        return descriptor;
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        // close may overwrite errno, and the caller needs the fcntl error.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

int writeWhole(int descriptor, std::string_view text, std::chrono::milliseconds waitLimit) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written >= 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        // Full: wait until it takes more, or give up. A signal only shortens this one wait.
        pollfd watch{descriptor, POLLOUT, 0};
        // The limit starts afresh at each wait, so slow but steady progress is no stall.
        const int ready = poll(&watch, 1, static_cast<int>(waitLimit.count()));
        if (ready == 0)
            return OutputStalled;
        if (ready < 0 && errno != EINTR)
            return errno;
    }
    return 0;
}

std::string outputFailureReason(int failure, std::chrono::milliseconds waitLimit) {
    if (failure == OutputStalled) {
        const auto seconds = std::chrono::duration<double>(waitLimit).count();
        char text[64];
        std::snprintf(text, sizeof text, "nothing was taken for %g s", seconds);
        return text;
    }
    return std::strerror(failure);
}

}  // namespace quorvel
