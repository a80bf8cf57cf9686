/*
 * Puts the wrapped runner's command between two yield point calls: showBeforeWork, then pass.
 */
#include "backends/desktop/presenting_command_runner.h"

#include "realtime/yield_point.h"

namespace quorvel::desktop {

void PresentingCommandRunner::runCommand(std::string_view commandLine) {
    yield_.showBeforeWork();
    runner_.runCommand(commandLine);
    yield_.pass();
}

}  // namespace quorvel::desktop
