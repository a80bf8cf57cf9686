#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quorvel {

// A line of a help page; every line starts at x 11.
struct HelpLine {
    std::string_view text;
    int y;
};

// One topic: the key that opens it, its entry in the topic menu, and its page.
struct HelpPage {
    char key;
    std::string_view menuLine;
    std::string_view title;
    std::span<const HelpLine> body;
};

// The ten topics in menu order, "1" to "9" and then "0".
extern const std::array<HelpPage, 10> HelpPages;

}  // namespace quorvel
