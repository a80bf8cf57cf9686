#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// What a refusal shows of a stranger's text (a code, a link, a version): enough to know it again,
// never a screenful.
inline std::string excerpt(std::string_view text) {
    constexpr std::size_t Shown = 40;
    return text.size() <= Shown ? std::string(text) : std::string(text.substr(0, Shown)) + "...";
}

}  // namespace quorvel
