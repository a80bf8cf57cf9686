/*
 * Keeps the window's settings in a small text file. Reading is forgiving: a value that cannot be
 * used is left unset, and nothing is reported. Writing composes the whole text in memory, puts it
 * in a temporary file and renames that over the old one. An empty path, which preferencesPath
 * gives when it finds no folder, loads as defaults and makes saving return false.
 */
#include "platform/desktop/desktop_preferences.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace quorvel::desktop {

namespace {

// The result is a view into the given text, so it lasts no longer than that text does. Carriage
// returns are stripped too, which lets a file with CRLF line ends be read.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The number must fill the whole text and lie within the bounds, which are themselves allowed: for
// a volume of 0 to 100, "100" passes while "101", "50%" and an empty text give nullopt.
std::optional<int> number(std::string_view text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Window places and sizes well beyond any desktop are nonsense in the file.
constexpr int Farthest = 1 << 16;

}  // namespace

std::string preferencesPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return {};
        folder = std::filesystem::path(home) / ".config";
    }
    return (folder / "quorvel" / "desktop.conf").string();
}

DesktopPreferences loadPreferences(const std::string& path) {
    DesktopPreferences preferences;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::string_view text = trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view value = trimmed(text.substr(equals + 1));
        // A later line with the same name replaces the earlier one, even when its value is
        // unusable and so unsets it.
        if (name == "x") {
            preferences.x = number(value, -Farthest, Farthest);
        } else if (name == "y") {
            preferences.y = number(value, -Farthest, Farthest);
        } else if (name == "width") {
            preferences.width = number(value, 1, Farthest);
        } else if (name == "height") {
            preferences.height = number(value, 1, Farthest);
        } else if (name == "fullscreen") {
            preferences.fullscreen = value == "yes";
        } else if (name == "volume") {
            preferences.volume = number(value, 0, 100);
        }
    }
    return preferences;
}

bool savePreferences(const std::string& path, const DesktopPreferences& preferences) {
    if (path.empty())
        return false;
    std::ostringstream text;
    text << "# Quorvel's window, as it was when the game last ended. The game's own settings are\n"
            "# not kept.\n";
    auto line = [&](const char* name, const std::optional<int>& value) {
        if (value)
            text << name << " = " << *value << '\n';
    };
    line("x", preferences.x);
    line("y", preferences.y);
    line("width", preferences.width);
    line("height", preferences.height);
    text << "fullscreen = " << (preferences.fullscreen ? "yes" : "no") << '\n';
    line("volume", preferences.volume);

    std::error_code error;
    const std::filesystem::path target(path);
    // A failure here is not looked at, because opening the file below then fails as well.
    std::filesystem::create_directories(target.parent_path(), error);
    // The process id keeps two games that end together from writing the same temporary file.
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << text.str();
        // Flushing brings out a write error, such as a full disk, while the old file is still
        // untouched.
        file.flush();
        if (!file) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace quorvel::desktop
