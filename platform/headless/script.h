#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel::headless {

// One line of a headless script.
struct QueueKeys {
    std::vector<std::string> keys;  // key strings, already translated
};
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
};

// Raised for a line that does not parse; what() is "NAME:LINE: reason".
struct ScriptError {
    std::string message;
};

// Reads a whole script. Blank lines and lines starting with '#' are ignored. Throws ScriptError.
Script parseScript(std::string_view text, std::string_view name);

// Reads the script file; an unreadable file is a ScriptError too.
Script loadScript(const std::string& path);

}  // namespace quorvel::headless
