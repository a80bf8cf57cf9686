#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::recording {

// A replay link is any address followed by "#replay=" and a recording's code; whatever the
// fragment carries after the code (another "&name=value") is not part of it. This is the one
// place that writes and reads that grammar: the command line, the window and the page all ask it.

// What follows an address to make it a link to the code: "#replay=CODE".
std::string replayFragment(std::string_view code);

// The code a text holds as a link (an address or a bare fragment holding "#replay="), cut at the
// first '&'; nothing when the text holds no "#replay=".
std::optional<std::string_view> codeInLink(std::string_view text);

}  // namespace quorvel::recording
