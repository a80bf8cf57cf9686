// CLIPS: draws one of the game's digit pictures in a 25 x 25 cell at the top-left of the page.
#include "tools/clips_command.h"

int main(int argc, char** argv, char** environment) {
    return quorvel::tools::runDrawingCommand(quorvel::tools::Clips, argc, argv, environment);
}
