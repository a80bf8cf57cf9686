#pragma once

namespace quorvel {

struct Program;

// Shows the settings and changes one per key until ESC.
void showConfiguration(Program& program);

}  // namespace quorvel
