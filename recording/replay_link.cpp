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

std::optional<std::string_view> codeInLink(std::string_view text) {
    const std::size_t mark = text.find(LinkMark);
    if (mark == std::string_view::npos)
        return std::nullopt;
    const std::string_view code = text.substr(mark + LinkMark.size());
    return code.substr(0, code.find('&'));
}

}  // namespace quorvel::recording
