#pragma once

#include <string_view>

namespace quorvel {

struct Program;

// The line under the logo that names the game, its version and its maker.
inline constexpr std::string_view TitleCredits =
    "Quorvel Version 1.00 - Designed And Written By Kelvanware";

// Shows the opening picture once and waits for a key, which it discards.
void showTitleScreen(Program& program);

}  // namespace quorvel
