// quorvel under node: the headless program as WebAssembly, which the tests hold against the
// native one. It has no window and writes no films or sound files.
#include "app/error_line.h"
#include "app/program_entry.h"

namespace {

int refuseWindow(const quorvel::CommandLine&) {
    quorvel::printErrorLine(
        "quorvel: this build has no desktop window; run it with --headless --script FILE");
    return 1;
}

int refuseExport(const quorvel::CommandLine&) {
    quorvel::printErrorLine("quorvel: this build cannot export a replay; the native program can");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    return quorvel::runCommandLine(argc, argv,
                                   {.window = refuseWindow, .exportReplay = refuseExport});
}
