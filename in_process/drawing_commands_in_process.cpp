#include "machine/drawing_command_system.h"
#include "machine/in_process_command_runner.h"

namespace quorvel {

std::unique_ptr<CommandRunner> makeDrawingCommandRunner(PageScreen& screen, PageMemory& memory,
                                                        const std::string&) {
    return std::make_unique<InProcessCommandRunner>(screen, memory);
}

// The drawing commands are part of the program itself.
void requireDrawingCommands(const std::string&) {}

// A command runs inside the call that runs it: nothing outlives the program.
void endRunningCommand() noexcept {}

}  // namespace quorvel
