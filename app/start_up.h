#pragma once

namespace quorvel {

struct Program;

// Sets up the screen, seeds the generator, gives the settings their defaults, builds the pictures
// while "Please Wait....." is on view, shows the title screen and runs the main menu. Returns when
// the player chooses "5".
void startUp(Program& program);

// The program's outermost loop: draw the menu, read one key, run the chosen screen.
void runMainMenu(Program& program);

void drawMainMenu(Program& program);

}  // namespace quorvel
