#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// How the configuration screen shows a switch: "On " or "Off", both three characters wide so
// either covers the other.
std::string_view switchText(bool on);

// The delay in seconds as a decimal without a leading zero and one trailing blank: ".05 ",
// ".1 ", ... ".3 ". The blank wipes the last digit of a longer value drawn there before.
std::string fallDelayText(float seconds);

}  // namespace quorvel
