#pragma once

namespace quorvel {

struct Program;

// The program's outermost loop: draw the menu, read one key, run the chosen screen. Returns when
// the player chooses "5".
void runMainMenu(Program& program);

void drawMainMenu(Program& program);

}  // namespace quorvel
