#pragma once

namespace quorvel {

struct Program;

// Sets up the screen, seeds the generator, gives the settings their defaults, builds the pictures
// while "Please Wait....." is on view, shows the title screen and runs the main menu. Returns when
// the player chooses "5".
void startUp(Program& program);

}  // namespace quorvel
