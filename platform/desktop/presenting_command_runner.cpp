/*
 * Wraps another runner's command between presenting the window and handling its events; an
 * exception from the runner skips the latter.
 */
#include "platform/desktop/presenting_command_runner.h"

#include "platform/desktop/sdl_events.h"

namespace quorvel::desktop {

void PresentingCommandRunner::runCommand(std::string_view commandLine) {
    events_.presentNow();
    runner_.runCommand(commandLine);
    events_.handlePendingEvents();
}

}  // namespace quorvel::desktop
