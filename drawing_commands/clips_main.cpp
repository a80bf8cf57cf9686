// CLIPS: draws one of the game's digit pictures in a 25 x 25 cell at the top-left of the page.
#include "drawing_commands/clips_command.h"

int main(int argc, char** argv, char** environment) {
    return quorvel::drawing_commands::runDrawingCommand(quorvel::drawing_commands::Clips, argc,
                                                        argv, environment);
}
