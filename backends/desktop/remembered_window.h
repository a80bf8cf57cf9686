#pragma once

#include "backends/desktop/desktop_machine.h"
#include "backends/desktop/desktop_preferences.h"

#include <optional>
#include <string>

namespace quorvel::desktop {

// Takes the window's size, place and full screen from the preferences of the last run. A scale
// asked for in the options sets the size and keeps the window out of full screen, and the place
// is still the remembered one; full screen asked for in the options stays.
void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered);

// The volume to remember after a run: the one asked for on the command line, or else the one
// remembered already (none, the default, when there is none). A new level replaces the old one
// only with a notice, the line the player is to be told ("" when nothing changes).
struct KeptVolume {
    std::optional<int> volume;
    std::string notice;
};
KeptVolume volumeToKeep(std::optional<int> asked, std::optional<int> remembered);

// What the window is to remember of this run: the place of its frame, its size and full screen,
// and the volume.
DesktopPreferences preferencesToKeep(const DesktopMachine& machine, std::optional<int> volume);

}  // namespace quorvel::desktop
