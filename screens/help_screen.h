#pragma once

namespace quorvel {

struct Program;

// The help topic menu and its ten pages, until ESC in the topic menu.
void showHelp(Program& program);

}  // namespace quorvel
