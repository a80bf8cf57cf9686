#pragma once

#include <optional>
#include <string>

namespace quorvel::desktop {

// What the window remembers between runs: its size and place, full screen, and the volume. The
// game's own settings are never kept, as the game has always done.
struct DesktopPreferences {
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> width;
    std::optional<int> height;
    bool fullscreen = false;
    std::optional<int> volume;
    bool operator==(const DesktopPreferences&) const = default;
};

// $XDG_CONFIG_HOME/quorvel/desktop.conf, or ~/.config/quorvel/desktop.conf when that is unset or
// not an absolute path; empty when neither can be had.
std::string preferencesPath();

// Reads the file; a missing or unreadable file, and any line that does not make sense, leave the
// defaults. Lines are "name = value".
DesktopPreferences loadPreferences(const std::string& path);

// Writes the file whole (through a file beside it, renamed over it, so a crash leaves the old one),
// making its folder if need be. Returns whether it was written; a window game that cannot keep its
// preferences plays on.
bool savePreferences(const std::string& path, const DesktopPreferences& preferences);

}  // namespace quorvel::desktop
