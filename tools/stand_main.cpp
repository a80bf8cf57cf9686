// STAND: draws one character of the game's font in a cell at the top-left of the page.
#include "tools/stand_command.h"

int main(int argc, char** argv, char** environment) {
    return quorvel::tools::runDrawingCommand(quorvel::tools::Stand, argc, argv, environment);
}
