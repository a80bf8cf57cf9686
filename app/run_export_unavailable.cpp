#include <cstdio>

#include "app/run_export.h"

namespace quorvel {

// The build under node exports nothing: the native program does.
int runExport(const CommandLine&) {
    std::fprintf(stderr, "quorvel: this build cannot export a replay; the native program can\n");
    return 1;
}

}  // namespace quorvel
