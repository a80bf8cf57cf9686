#pragma once

#include <string>
#include <vector>

#include "platform/image.h"

namespace quorvel::desktop {

constexpr int WindowIconSize = 64;

// The game's icon, drawn from its own digit pictures: four of them in a 2 x 2 block on the Tank's
// black, inside its magenta frame. WindowIconSize x WindowIconSize colour indices, row by row;
// empty when the CLIPS command at the path cannot draw them.
std::vector<Colour> drawWindowIcon(const std::string& clipsPath);

}  // namespace quorvel::desktop
