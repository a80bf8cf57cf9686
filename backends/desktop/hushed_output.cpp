/*
 * Silences standard error by swapping its descriptor for /dev/null and putting a saved copy back
 * afterwards; SDL's log is silenced separately.
 */
#include "backends/desktop/hushed_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quorvel::desktop {

HushedOutput::HushedOutput() {
    // Text already buffered goes out before the switch, or it would be lost.
    std::fflush(stderr);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0)
        return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0)
        dup2(quiet, STDERR_FILENO);
    close(quiet);
}

HushedOutput::~HushedOutput() {
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

void hushSdlLog() {
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

}  // namespace quorvel::desktop
