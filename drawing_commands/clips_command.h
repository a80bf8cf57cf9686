#pragma once

// CLIPS: the command that draws one of the game's digit pictures in a 25 x 25 cell at the top-left
// of the page. It is a program of its own (its main is clips_main.cpp) and runs in-process where a
// system cannot start programs.
#include "drawing_commands/drawing_command.h"

namespace quorvel::drawing_commands {

inline Prepared prepareClips(std::span<const std::string_view> arguments) {
    return std::visit([](auto&& parsed) { return Prepared(parsed); }, parseClipsOptions(arguments));
}

inline constexpr DrawingCommand Clips{
    "CLIPS",
    "Usage: CLIPS /CLIP:NAME# /FC:ff /BGC:bb\n"
    "Draws the digit picture NAME# (ZERO# ONE# TWO# THREE# FOUR# FIVE# SIX# SEVEN#\n"
    "EIGHT# NINE#) in a 25 x 25 cell at the top-left of the page named by\n"
    "QUORVEL_PAGE: the digit in colour ff on colour bb (0 to 15).\n"
    "The page file holds 640 x 350 bytes, one colour per pixel, row by row.\n"
    "Options may come in any order and any case.\n",
    prepareClips,
};

}  // namespace quorvel::drawing_commands
