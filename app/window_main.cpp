// quorvel-window: the game in a desktop window with sound, which quorvel becomes for it.
#include "app/program_entry.h"
#include "app/run_window.h"
#include "app/start_programs.h"

int main(int argc, char** argv) {
    return quorvel::runCommandLine(
        argc, argv, {.window = quorvel::runWindow, .exportReplay = quorvel::startExportProgram});
}
