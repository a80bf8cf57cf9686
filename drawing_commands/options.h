#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "drawing_commands/fixed_text.h"

// Command-line parsing for the drawing commands. Pure functions of their arguments (no I/O, no
// exit), so they can be unit-tested and fuzzed on their own.
namespace quorvel::drawing_commands {

struct StandOptions {
    int characterCode = 0;  // 0 to 255
    int width = 0;          // 1 to 640
    int height = 0;         // 1 to 350
    int foreground = 0;     // palette index 0 to 15
    int background = 0;
};

struct ClipsOptions {
    int digit = 0;  // 0 to 9, from the picture name ZERO# to NINE#
    int foreground = 0;
    int background = 0;
};

// "/?" was given: the caller prints the usage and draws nothing.
struct UsageRequest {};

// One line naming the problem, without the command's name in front.
struct OptionError {
    FixedText<160> message;
};

template <typename Options>
using ParseResult = std::variant<Options, UsageRequest, OptionError>;

// The arguments after the command's own name.
ParseResult<StandOptions> parseStandOptions(std::span<const std::string_view> arguments);
ParseResult<ClipsOptions> parseClipsOptions(std::span<const std::string_view> arguments);

}  // namespace quorvel::drawing_commands
