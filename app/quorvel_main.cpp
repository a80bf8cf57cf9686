// quorvel: headless runs and sharing itself; for the window and for exports it becomes the
// program that links their libraries.
#include "app/program_entry.h"
#include "app/start_programs.h"

int main(int argc, char** argv) {
    return quorvel::runCommandLine(
        argc, argv,
        {.window = quorvel::startWindowProgram, .exportReplay = quorvel::startExportProgram});
}
