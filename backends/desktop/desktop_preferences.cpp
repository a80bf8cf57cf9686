#include "backends/desktop/desktop_preferences.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::desktop {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<int> number(std::string_view text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Window places and sizes well beyond any desktop are nonsense in the file.
constexpr int Farthest = 1 << 16;

// Closes the descriptor when it goes.
struct Descriptor {
    int number = -1;
    ~Descriptor() {
        if (number >= 0)
            ::close(number);
    }
};

// The whole text of the file, or why it cannot be had; nullopt with an empty reason when there
// is no file at all. O_NONBLOCK keeps a FIFO put in the file's place from holding the game in
// open(), and nothing but a regular file is read, so a device such as /dev/zero never is.
std::optional<std::string> preferencesText(const std::string& path, std::string& reason) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.number < 0) {
        if (errno != ENOENT)
            reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (fstat(file.number, &status) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    if (status.st_size > LargestPreferencesBytes) {
        reason = "larger than 64 KiB";
        return std::nullopt;
    }
    // The file may grow while it is read: one byte past the limit tells.
    std::string text(static_cast<std::size_t>(LargestPreferencesBytes) + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(file.number, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > static_cast<std::size_t>(LargestPreferencesBytes)) {
        reason = "larger than 64 KiB";
        return std::nullopt;
    }
    text.resize(filled);
    return text;
}

// Writes all of text to a new file at path; false, with nothing left behind, when it cannot.
bool writeNewFile(const std::string& path, std::string_view text) {
    Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.number < 0)
        return false;
    bool written = true;
    while (written && !text.empty()) {
        const ssize_t done = ::write(file.number, text.data(), text.size());
        if (done < 0 && errno == EINTR)
            continue;
        written = done > 0;
        if (written)
            text.remove_prefix(static_cast<std::size_t>(done));
    }
    // On the disk before it replaces the old file, so that a crash leaves one or the other.
    written = written && fsync(file.number) == 0;
    if (!written)
        ::unlink(path.c_str());
    return written;
}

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

DesktopPreferences loadPreferences(const std::string& path, std::string* problem) {
    DesktopPreferences preferences;
    std::string reason;
    const std::optional<std::string> whole = preferencesText(path, reason);
    if (!whole) {
        if (problem != nullptr)
            *problem = reason;
        return preferences;
    }
    std::istringstream lines(*whole);
    for (std::string line; std::getline(lines, line);) {
        const std::string_view text = trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view value = trimmed(text.substr(equals + 1));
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
    std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    // One left by a run of the same number that was cut short would stop O_EXCL.
    ::unlink(temporary.c_str());
    if (!writeNewFile(temporary, text.str()))
        return false;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace quorvel::desktop
