#include "screens/title_screen.h"

#include "app/program.h"

namespace quorvel {

void showTitleScreen(Program&) {}

}  // namespace quorvel
