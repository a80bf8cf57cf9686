#pragma once

#include <array>

#include "platform/image.h"

namespace quorvel {

struct Program;

constexpr int DigitClipSize = 25;

// 25 x 25 pictures of the digits 0 to 9, black on yellow.
using DigitClips = std::array<Image, 10>;

// Runs CLIPS once per digit on page 1 (page 0 stays on view) and captures each picture.
void buildDigitClips(Program& program);

}  // namespace quorvel
