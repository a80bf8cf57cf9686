#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/tank.h"

namespace quorvel::testing {

// A Tank written as text: its lowest rows, top first, down to row 12, one character a cell, '.'
// for an empty cell. The rows above those written are empty.
using TankPicture = std::vector<std::string_view>;

Tank tankFrom(const TankPicture& rows);

// All twelve rows of the Tank, top first, written as above.
std::vector<std::string> pictureOf(const Tank& tank);

// The picture as pictureOf would write a Tank made from it.
std::vector<std::string> wholePicture(const TankPicture& rows);

}  // namespace quorvel::testing
