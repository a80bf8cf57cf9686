/*
 * Builds a headless run's parts around one timeline, in the header's order: keys and speaker refer
 * to the timeline, and commandRunner to what drawingCommands owns.
 */
#include "backends/headless/headless_machine.h"

namespace quorvel::headless {

HeadlessMachine::HeadlessMachine(HeadlessOptions options)
    : timeline(options.startSeconds),
      keySource(std::move(options.script), timeline, screen),
      speaker(timeline, options.tonesPath),
      printer(options.printerPath),
      drawingCommands(makeDrawingCommandRunner(screen, memory, options.toolsDirectory)),
      commandRunner(*drawingCommands) {}

}  // namespace quorvel::headless
