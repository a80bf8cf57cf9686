#include "script/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "services/decimal_text.h"
#include "services/excerpt.h"
#include "services/key_codes.h"
#include "services/start_time.h"

namespace quorvel::scripts {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Below 32 but for the tab that separates words, and DEL.
bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 32 && c != '\t') || byte == 127;
}

std::string escapedByte(char c) {
    constexpr char Digits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    return {'\\', 'x', Digits[byte >> 4], Digits[byte & 15]};
}

// Takes the next word off the front of text; empty when only blanks are left.
std::string_view nextWord(std::string_view& text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    std::size_t end = at;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    std::string_view word = text.substr(at, end - at);
    text.remove_prefix(end);
    return word;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    for (std::string_view word = nextWord(text); !word.empty(); word = nextWord(text))
        result.push_back(word);
    return result;
}

// A key line is read word by word straight into its key string, with no list of words in
// between: its cost stays a few bytes and nanoseconds per key however long the line is.
QueueKeys parseKeys(std::string_view rest) {
    QueueKeys command;
    command.keys.reserve(rest.size() / 2 + 1);
    for (std::string_view name = nextWord(rest); !name.empty(); name = nextWord(rest)) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (name.size() == 1 && c > ' ' && c < 127) {
            command.keys += name[0];
            continue;
        }
        std::optional<std::string> key = keys::keyFromName(name);
        if (!key)
            throw "unknown key '" + excerpt(name) + "'";
        command.keys += *key;
    }
    if (command.keys.empty())
        throw std::string("key needs at least one key name");
    return command;
}

// The longest wait a script may ask for: a whole day of virtual time.
constexpr double LongestWait = 86400.0;

ScriptCommand parseLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view verb = nextWord(rest);
    if (verb == "key")
        return parseKeys(rest);
    if (verb == "text") {
        // Everything after the one blank that follows the verb, blanks included.
        std::size_t start = line.find("text") + 4;
        if (start < line.size())
            ++start;
        const std::string_view typed = line.substr(start);
        if (typed.empty())
            throw std::string("text needs something to type");
        QueueKeys command;
        command.keys.reserve(typed.size());
        for (char c : typed) {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                throw std::string("text holds a character that is not printable ASCII");
            }
            command.keys += c;
        }
        return command;
    }
    std::vector<std::string_view> parts = words(line);
    if (verb == "wait") {
        if (parts.size() != 2)
            throw std::string("wait needs one number of seconds");
        const double seconds = parseDecimal(parts[1]).value_or(-1);
        if (seconds < 0 || seconds > LongestWait) {
            throw "wait needs a number of seconds from 0 to 86400, not '" + excerpt(parts[1]) + "'";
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
    throw "unknown command '" + excerpt(verb) + "'";
}

double parseStartTime(const std::vector<std::string_view>& parts) {
    const double seconds = parts.size() == 2 ? parseDecimal(parts[1]).value_or(-1) : -1;
    if (!isStartTimeOfDay(seconds))
        throw "start-time needs " + std::string(StartTimeNeeds);
    return seconds;
}

}  // namespace

Script parseScript(std::string_view text, std::string_view name) {
    Script script;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        at = end + 1;
        if (lineNumber == 1)
            script.firstLine = line;
        // A control byte (a NUL, an escape, a carriage return inside the line) is refused here,
        // before the run, rather than failing half-way through it as part of a path or a key.
        if (const auto control = std::find_if(line.begin(), line.end(), isControl);
            control != line.end()) {
            throw ScriptError{std::string(name) + ":" + std::to_string(lineNumber) +
                              ": holds the control character " + escapedByte(*control)};
        }
        std::string_view rest = line;
        const std::string_view verb = nextWord(rest);
        if (verb.empty() || verb.starts_with("#"))
            continue;
        try {
            if (verb == "start-time") {
                if (!script.commands.empty() || script.startSeconds) {
                    throw std::string("start-time must come once, before every other command");
                }
                script.startSeconds = parseStartTime(words(line));
                continue;
            }
            script.commands.push_back(parseLine(line));
        } catch (const std::string& reason) {
            throw ScriptError{std::string(name) + ":" + std::to_string(lineNumber) + ": " + reason};
        }
    }
    return script;
}

std::string readScriptFile(const std::string& path) {
    auto fail = [&](const std::string& reason) { return ScriptError{path + ": " + reason}; };
    // A pipe, a FIFO or a device may never end or never send anything: only a file is a script.
    // Opening a FIFO that has no writer waits for one for ever, so the kind is looked at first by
    // name (under node, where O_NONBLOCK is dropped, that is the only guard), then once more on
    // what was opened, without waiting, in case the name has been pointed elsewhere meanwhile.
    auto refuseKind = [&](const struct stat& status) {
        if (S_ISDIR(status.st_mode))
            throw fail("is a directory");
        if (!S_ISREG(status.st_mode))
            throw fail("not a regular file");
    };
    if (struct stat named{}; stat(path.c_str(), &named) == 0)
        refuseKind(named);
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        throw fail(std::string("cannot read: ") + std::strerror(errno));
    struct Closer {
        int descriptor;
        ~Closer() { close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw fail(std::string("cannot read: ") + std::strerror(errno));
    refuseKind(status);
    if (static_cast<std::size_t>(status.st_size) > LargestScriptBytes)
        throw fail("too large");
    // First the file's own size and one byte more, to see its end in the same read; then, from a
    // file that gives no size (as those of /proc do) or one that grows, 64 KiB at a time.
    constexpr std::size_t Piece = 64 * 1024;
    std::size_t piece = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : Piece;
    // Read in pieces up to one byte past the limit, so a file that grows while it is read stops
    // at the limit too.
    std::string content;
    for (;;) {
        const std::size_t at = content.size();
        content.resize(std::min(at + std::exchange(piece, Piece), LargestScriptBytes + 1));
        const ssize_t got = read(descriptor, content.data() + at, content.size() - at);
        if (got < 0 && errno == EINTR) {
            content.resize(at);
            continue;
        }
        if (got < 0)
            throw fail(std::string("cannot read: ") + std::strerror(errno));
        content.resize(at + static_cast<std::size_t>(got));
        if (content.size() > LargestScriptBytes)
            throw fail("too large");
        if (got == 0)
            break;
    }
    return content;
}

Script loadScript(const std::string& path) {
    return parseScript(readScriptFile(path), path);
}

std::string_view firstKey(std::string_view keys) {
    return keys.substr(0, !keys.empty() && keys[0] == '\0' ? 2 : 1);
}

}  // namespace quorvel::scripts
