#pragma once

namespace quorvel {

struct Program;

// Sets up the screen, seeds the generator, gives the settings their defaults and builds the
// pictures while "Please Wait....." is on view.
void prepareProgram(Program& program);

// Prepares the program, shows the title screen and runs the main menu. Returns when the player
// chooses "5".
void startUp(Program& program);

// The title screen and the main menu of a prepared program.
void runFromTitle(Program& program);

// The player takes over from a replay: a fresh program, seeded anew, goes straight to the main
// menu. The pictures of the replayed program are taken over when it had built them (they depend on
// nothing it did), and built again otherwise. Returns when the player chooses "5".
void startAfterReplay(Program& program, const Program* prepared);

}  // namespace quorvel
