#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "drawing_commands/cell_drawing.h"
#include "drawing_commands/options.h"

namespace quorvel::drawing_commands {

// Exit statuses of the drawing commands.
constexpr int ExitDrawn = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitBadRequest = 2;

// What a command line asks of a drawing command: a cell to draw, the usage, or nothing but a
// refusal.
using Prepared = std::variant<StandOptions, ClipsOptions, UsageRequest, OptionError>;

// What sets one drawing command apart from the other.
struct DrawingCommand {
    std::string_view name;
    std::string_view usage;  // whole lines, each ending in a newline
    Prepared (*prepare)(std::span<const std::string_view> arguments);
};

// Draws the cell a prepared request asks for at the page's top-left; the usage and a refusal
// draw nothing. Returns whether it drew.
bool drawPrepared(const Prepared& prepared, PagePixels page);

// The whole of a drawing command's main: parses the arguments, then draws the cell at the
// top-left of the page named by QUORVEL_PAGE in `environment`. Everything that can be refused is
// checked before the page is written, so a refused run leaves it untouched.
int runDrawingCommand(const DrawingCommand& command, int argc, char** argv, char** environment);

}  // namespace quorvel::drawing_commands
