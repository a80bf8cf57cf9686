#pragma once

#include <array>
#include <string_view>

#include "services/command_runner.h"
#include "services/image.h"
#include "services/screen.h"

namespace quorvel {

// The character codes that have an image, in the order the images are built.
inline constexpr std::array<unsigned char, 49> GlyphCharacters{
    32, 33, 36, 40, 41, 44, 45, 46, 47,      // space ! $ ( ) , - . /
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,  // 0 to 9
    58, 60, 62, 63,                          // : < > ?
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,  // A to Z
};

constexpr int GlyphSize = 10;

// 10 x 10 images, yellow on blue, one per entry of GlyphCharacters.
using GlyphAtlas = std::array<Image, GlyphCharacters.size()>;

// Runs STAND once per character on page 1 (page 0 stays on view) and captures each image.
void buildGlyphAtlas(Screen& screen, CommandRunner& commandRunner, GlyphAtlas& atlas);

// The image of the character, or nullptr when the code has none.
const Image* glyphFor(const GlyphAtlas& atlas, unsigned char code);

// Draws the text upper-cased, 10 pixels per character; characters without an image are skipped
// but still advance the pen.
void drawGlyphText(Screen& screen, const GlyphAtlas& atlas, std::string_view text, int x, int y);

}  // namespace quorvel
