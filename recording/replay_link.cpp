#include "recording/replay_link.h"

namespace quorvel::recording {

namespace {

constexpr std::string_view LinkMark = "#replay=";

}  // namespace

std::string replayFragment(std::string_view code) {
    std::string fragment(LinkMark);
    fragment += code;
    return fragment;
}

// Looked for by hand: a search for a whole string would bring the page a general search for
// this one mark.
std::optional<std::string_view> codeInLink(std::string_view text) {
    for (std::size_t at = 0; at + LinkMark.size() <= text.size(); ++at) {
        if (text.compare(at, LinkMark.size(), LinkMark) != 0)
            continue;
        const std::string_view code = text.substr(at + LinkMark.size());
        return code.substr(0, code.find('&'));
    }
    return std::nullopt;
}

}  // namespace quorvel::recording
