#include "screens/help_screen.h"

#include "app/program.h"

namespace quorvel {

void showHelp(Program&) {}

}  // namespace quorvel
