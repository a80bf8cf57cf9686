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

// The most a preferences file may hold: a few lines are all the game ever writes.
inline constexpr long long LargestPreferencesBytes = 64 * 1024;

// Reads the file; a missing file, one that cannot be used, and any line that does not make sense
// leave the defaults. Lines are "name = value". A file that is there but cannot be used (not a
// regular file, larger than LargestPreferencesBytes, unreadable) is refused at once, without
// waiting for it or reading it, and why is put in problem when one is given.
DesktopPreferences loadPreferences(const std::string& path, std::string* problem = nullptr);

// Writes the file whole (through a file beside it, renamed over it, so a crash leaves the old one),
// making its folder if need be. Returns whether it was written; a window game that cannot keep its
// preferences plays on.
bool savePreferences(const std::string& path, const DesktopPreferences& preferences);

}  // namespace quorvel::desktop
