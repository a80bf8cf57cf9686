#include "machine/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/output_host.h"

namespace quorvel {

int openOutputFile(const std::string& path, int extraFlags, OutputWaiting waiting) {
    return openOutputDescriptor(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | extraFlags,
                                0644, waiting == OutputWaiting::Blocking);
}

int writeWhole(int descriptor, std::string_view text, std::chrono::milliseconds waitLimit) {
    using Clock = std::chrono::steady_clock;
    // The limit runs from the first refusal since the last progress and is counted here, not by
    // each wait: a wait that a signal cuts short goes on for what is left, and under node a wait
    // may come back before the destination has room.
    bool waiting = false;
    Clock::time_point giveUp;
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written >= 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            waiting = false;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        const Clock::time_point now = Clock::now();
        if (!waiting) {
            waiting = true;
            giveUp = now + waitLimit;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - now);
        const int ready = left.count() > 0 ? waitToWrite(descriptor, left) : 0;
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
