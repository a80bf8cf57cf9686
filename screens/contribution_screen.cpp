#include "screens/contribution_screen.h"

#include "app/program.h"

namespace quorvel {

void showContribution(Program&) {}

}  // namespace quorvel
