#pragma once

#include <array>

#include "services/command_runner.h"
#include "services/image.h"
#include "services/screen.h"

namespace quorvel {

constexpr int DigitClipSize = 25;

// 25 x 25 pictures of the digits 0 to 9, black on yellow.
using DigitClips = std::array<Image, 10>;

// Runs CLIPS once per digit on page 1 (page 0 stays on view) and captures each picture.
void buildDigitClips(Screen& screen, CommandRunner& commandRunner, DigitClips& clips);

// Where the screens that show all ten pictures put each one: its top-left corner, digit 0 first.
struct DigitPlace {
    int x, y;
};
using DigitLayout = std::array<DigitPlace, 10>;

void putDigitClips(Screen& screen, const DigitClips& clips, const DigitLayout& layout,
                   PutMode mode);

}  // namespace quorvel
