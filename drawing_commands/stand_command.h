#pragma once

// STAND: the command that draws one character of the game's font in a cell at the top-left of the
// page. It is a program of its own (its main is stand_main.cpp) and runs in-process where a system
// cannot start programs.
#include "drawing_commands/drawing_command.h"

namespace quorvel::drawing_commands {

inline Prepared prepareStand(std::span<const std::string_view> arguments) {
    return std::visit([](auto&& parsed) { return Prepared(parsed); }, parseStandOptions(arguments));
}

inline constexpr DrawingCommand Stand{
    "STAND",
    "Usage: STAND /CH:nnn /SIZE:wwwwhhhh /FC:ff /BGC:bb\n"
    "Draws the character of code nnn (000 to 255) in a cell of wwww by hhhh pixels\n"
    "(at most 0640 by 0350) at the top-left of the page named by QUORVEL_PAGE:\n"
    "its strokes in colour ff and the rest of the cell in colour bb (0 to 15).\n"
    "The page file holds 640 x 350 bytes, one colour per pixel, row by row.\n"
    "Options may come in any order and any case. A code without a shape paints\n"
    "the cell in colour bb.\n",
    prepareStand,
};

}  // namespace quorvel::drawing_commands
