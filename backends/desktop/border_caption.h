#pragma once

#include <string_view>
#include <vector>

#include "backends/desktop/picture_layout.h"

namespace quorvel::desktop {

// The colour of a caption's letters: the console's light grey.
inline constexpr unsigned char CaptionGrey = 0xAA;

// A line of text in the black border the picture leaves in the output, written in the console's
// font as rectangles to fill: centred in the band below the picture when it is tall enough for a
// line, otherwise at the foot of the band to its right when that is wide enough. Nothing when
// there is no caption, or no band it fits in: a picture that fills the output exactly leaves no
// border, and the game's own pixels are never drawn over, so the caption is then not shown at all
// (the window's title, in the desktop's list of windows, still says it). The letters are enlarged
// by whole multiples with the picture, as far as the band allows.
std::vector<PixelRect> borderCaption(std::string_view text, PixelSize output, PixelRect picture);

}  // namespace quorvel::desktop
