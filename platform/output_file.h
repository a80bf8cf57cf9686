#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace quorvel {

// Opens a file the program writes to (the printer, the tone log, a recording, a screenshot)
// without ever waiting for it: a FIFO that nobody reads fails at once with ENXIO instead of
// holding the program in open() for ever. Once open, the descriptor blocks again, so every write
// is whole. Returns the descriptor, or -1 with errno set.
inline int openOutputFile(const std::string& path, int extraFlags) {
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | extraFlags, 0644);
    if (descriptor < 0)
        return -1;
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

// Writes all of text, going on after a signal; false with errno set when the write failed.
inline bool writeWhole(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace quorvel
