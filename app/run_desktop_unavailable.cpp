#include <cstdio>

#include "app/run_desktop.h"

namespace quorvel {

// Builds without SDL2 still run scripted games.
int runDesktop(const CommandLine&) {
    std::fprintf(
        stderr,
        "quorvel: this build has no desktop window; run it with --headless --script FILE\n");
    return 1;
}

}  // namespace quorvel
