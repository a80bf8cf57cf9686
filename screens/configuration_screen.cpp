#include "screens/configuration_screen.h"

#include "app/program.h"

namespace quorvel {

void showConfiguration(Program&) {}

}  // namespace quorvel
