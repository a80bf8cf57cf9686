// STAND: draws one character of the game's font in a cell at the top-left of the page.
#include "drawing_commands/stand_command.h"

int main(int argc, char** argv, char** environment) {
    return quorvel::drawing_commands::runDrawingCommand(quorvel::drawing_commands::Stand, argc,
                                                        argv, environment);
}
