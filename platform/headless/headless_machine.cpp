/*
 * Joins the parts of a headless run: the key source and the speaker get the same timeline, so
 * scripted waits and tones move one clock.
 */
#include "platform/headless/headless_machine.h"

namespace quorvel::headless {

HeadlessMachine::HeadlessMachine(HeadlessOptions options)
    : timeline(options.startSeconds),
      keySource(std::move(options.script), timeline, screen),
      speaker(timeline, options.tonesPath),
      printer(options.printerPath),
#ifdef QUORVEL_IN_PROCESS_COMMANDS
      commandRunner(screen, memory) {
}
#else
      commandRunner(screen, memory, options.toolsDirectory) {
}
#endif

}  // namespace quorvel::headless
