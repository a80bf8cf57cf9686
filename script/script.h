#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel::scripts {

// One line of a headless script.
struct QueueKeys {
    // The key strings, already translated, one after another: a byte for a key with a character,
    // NUL and the scan code for an extended key. A key line of a million keys takes a megabyte.
    std::string keys;
};

// The first key string of keys (one character, or NUL and a scan code); empty when keys is.
std::string_view firstKey(std::string_view keys);
struct Wait {
    double seconds = 0;
};
struct Shot {
    std::string path;
    std::optional<int> page;  // the shown page when absent
};
struct Break {};

using ScriptCommand = std::variant<QueueKeys, Wait, Shot, Break>;

struct Script {
    // From a "start-time SECONDS" line, which may only come before every other command; a
    // recorded session carries its own time of day this way.
    std::optional<double> startSeconds;
    std::vector<ScriptCommand> commands;
    // The text's first line, by which a recording file names its format and version.
    std::string firstLine;
};

// Raised for a line that does not parse; what() is "NAME:LINE: reason".
struct ScriptError {
    std::string message;
};

// Reads a whole script. Blank lines and lines starting with '#' are ignored. Throws ScriptError.
Script parseScript(std::string_view text, std::string_view name);

// The largest script file that is read: far more than any real script (an hour of recorded play
// takes well under a megabyte), and little enough that an endless stream cannot use up memory.
inline constexpr std::size_t LargestScriptBytes = 16 * 1024 * 1024;

// The text of a script file. A file that cannot be read, a directory, anything but a regular
// file and a file of more than LargestScriptBytes are ScriptErrors.
std::string readScriptFile(const std::string& path);

// Reads and parses the script file; what readScriptFile refuses is a ScriptError too.
Script loadScript(const std::string& path);

}  // namespace quorvel::scripts
