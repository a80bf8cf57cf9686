/*
 * Cuts the line at each blank and gives up on all of it at the first word that is not plain.
 */
#include "machine/plain_command_words.h"

#include <algorithm>

namespace quorvel {

std::optional<std::vector<std::string>> plainCommandWords(std::string_view commandLine) {
    auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '/' || c == ':' || c == '#' || c == '.' || c == '_' || c == '-';
    };
    std::vector<std::string> words;
    std::size_t start = 0;
    // Start may equal the size, so an empty line or a trailing blank still yields an empty word:
    // "a " has size 2, start goes from 0 to 2, and the line is refused.
    while (start <= commandLine.size()) {
        std::size_t end = commandLine.find(' ', start);
        if (end == std::string_view::npos)
            end = commandLine.size();
        std::string_view word = commandLine.substr(start, end - start);
        // An empty word is a doubled or trailing blank; '#' opening a word starts a comment.
        if (word.empty() || word.front() == '#' || !std::all_of(word.begin(), word.end(), plain))
            return std::nullopt;
        words.emplace_back(word);
        start = end + 1;
    }
    return words;
}

}  // namespace quorvel
