#pragma once

#include <array>

#include "assets/placed_text.h"

namespace quorvel {

struct Program;

// The contribution screen's text, top to bottom; the empty line at y 261 is where
// "Printing....." stands while a form is printed.
extern const std::array<PlacedText, 16> ContributionScreenLines;

// The contribution screen; P prints the contribution form, ESC leaves.
void showContribution(Program& program);

}  // namespace quorvel
