/*
 * Turns the text of a script into a list of commands. loadScript reads the file and passes its
 * content to parseScript, which cuts it into lines, handles start-time itself and gives the other
 * commands to parseLine. The parsing helpers throw a plain std::string with the reason, and
 * parseScript turns it into a ScriptError with the name and line number.
 */
#include "platform/headless/script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/decimal_text.h"
#include "platform/key_codes.h"

namespace quorvel::headless {

namespace {

// A run of blanks and tabs counts as one separator, so a blank line gives an empty list. The words
// are views into the text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > at)
            result.push_back(text.substr(at, end - at));
        at = end;
    }
    return result;
}

// The longest wait a script may ask for: a whole day of virtual time.
constexpr double LongestWait = 86400.0;

// The line must hold at least one word, as front() is taken unchecked; parseScript skips blank
// lines before it calls this.
ScriptCommand parseLine(std::string_view line) {
    std::vector<std::string_view> parts = words(line);
    std::string_view verb = parts.front();
    if (verb == "key") {
        if (parts.size() < 2)
            throw std::string("key needs at least one key name");
        QueueKeys command;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::optional<std::string> key = keys::keyFromName(parts[i]);
            if (!key)
                throw "unknown key '" + std::string(parts[i]) + "'";
            command.keys.push_back(*key);
        }
        return command;
    }
    if (verb == "text") {
        // Everything after the one blank that follows the verb, blanks included.
        std::size_t start = line.find("text") + 4;
        // Just one separator is dropped: "text" followed by two blanks and "a" types a blank and
        // then "a".
        if (start < line.size())
            ++start;
        std::string_view rest = line.substr(start);
        if (rest.empty())
            throw std::string("text needs something to type");
        QueueKeys command;
        for (char c : rest) {
            // A tab may separate the verb from the text, but inside the text it is refused like
            // other control characters.
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                throw std::string("text holds a character that is not printable ASCII");
            }
            command.keys.emplace_back(1, c);
        }
        return command;
    }
    if (verb == "wait") {
        if (parts.size() != 2)
            throw std::string("wait needs one number of seconds");
        // A word that is no number becomes -1 and so fails the same range check as a negative one.
        const double seconds = parseDecimal(parts[1]).value_or(-1);
        if (seconds < 0 || seconds > LongestWait) {
            throw "wait needs a number of seconds from 0 to 86400, not '" + std::string(parts[1]) +
                "'";
        }
        return Wait{seconds};
    }
    if (verb == "shot") {
        if (parts.size() < 2 || parts.size() > 3)
            throw std::string("shot needs a path and at most a page");
        Shot command{std::string(parts[1]), std::nullopt};
        if (parts.size() == 3) {
            if (parts[2] != "0" && parts[2] != "1")
                throw std::string("shot page must be 0 or 1");
            command.page = parts[2][0] - '0';
        }
        return command;
    }
    if (verb == "break") {
        if (parts.size() != 1)
            throw std::string("break takes nothing after it");
        return Break{};
    }
    throw "unknown command '" + std::string(verb) + "'";
}

double parseStartTime(const std::vector<std::string_view>& parts) {
    const double seconds = parts.size() == 2 ? parseDecimal(parts[1]).value_or(-1) : -1;
    if (!(seconds >= 0 && seconds < 86400)) {
        throw std::string("start-time needs seconds from 0 to below 86400");
    }
    return seconds;
}

}  // namespace

Script parseScript(std::string_view text, std::string_view name) {
    Script script;
    int lineNumber = 0;
    std::size_t at = 0;
    // The test is <= so that text without a final newline and text with one both end properly. For
    // "a\n" the first pass leaves at = 2, the second sees an empty line and sets at = 3, which
    // ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        at = end + 1;
        std::vector<std::string_view> parts = words(line);
        // The first word decides, so a comment may be indented, while a # later in a command line
        // is part of that command.
        if (parts.empty() || parts.front().starts_with("#"))
            continue;
        try {
            if (parts.front() == "start-time") {
                // Checking both conditions refuses a second start-time even when no command stands
                // between the two.
                if (!script.commands.empty() || script.startSeconds) {
                    throw std::string("start-time must come once, before every other command");
                }
                script.startSeconds = parseStartTime(parts);
                continue;
            }
            script.commands.push_back(parseLine(line));
        } catch (const std::string& reason) {
            // The handler matches std::string alone. A thrown string literal would be a const
            // char* and pass it by, which is why each throw above builds a std::string.
            throw ScriptError{std::string(name) + ":" + std::to_string(lineNumber) + ": " + reason};
        }
    }
    return script;
}

Script loadScript(const std::string& path) {
    // Binary mode leaves line ends as they are in the file; parseScript removes the carriage
    // returns.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ScriptError{path + ": cannot read: " + std::strerror(errno)};
    std::ostringstream content;
    // An empty file inserts nothing, so it gives a script without commands and no error.
    content << file.rdbuf();
    return parseScript(content.str(), path);
}

}  // namespace quorvel::headless
