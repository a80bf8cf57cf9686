/*
 * Calls write(2) until nothing is left, since one call may take only part.
 */
#include "machine/standard_stream.h"

#include <unistd.h>

#include <cerrno>

namespace quorvel {

bool writeStandardStream(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a refusal too, or the loop could spin without progress.
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace quorvel
