#pragma once

namespace quorvel {

struct Program;

// Shows the opening picture once and waits for a key, which it discards.
void showTitleScreen(Program& program);

}  // namespace quorvel
