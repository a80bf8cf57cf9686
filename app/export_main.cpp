// quorvel-export: a replay written as an animated picture, its sound, its last picture and its
// recording, which quorvel becomes for --replay SOURCE --export FILE.
#include "app/error_line.h"
#include "app/program_entry.h"
#include "app/run_export.h"

namespace {

// Run by hand, with no export asked for, it says what it is for.
int sayWhatItIsFor(const quorvel::CommandLine&) {
    quorvel::printErrorLine(
        "quorvel-export: writes a replay's files for quorvel --replay SOURCE --export FILE; "
        "run quorvel to play or watch");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    return quorvel::runCommandLine(argc, argv,
                                   {.window = sayWhatItIsFor, .exportReplay = quorvel::runExport});
}
