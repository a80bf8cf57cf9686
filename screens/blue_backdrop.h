#pragma once

#include "services/screen.h"

namespace quorvel {

constexpr Colour BackdropColour = 1;

// Every screen but the main menu stands on a page filled in blue from edge to edge.
inline void fillBlueBackdrop(Screen& screen) {
    screen.fillBox(1, 1, ScreenWidth, ScreenHeight, BackdropColour);
}

}  // namespace quorvel
