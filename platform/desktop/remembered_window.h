#pragma once

#include "platform/desktop/desktop_machine.h"
#include "platform/desktop/desktop_preferences.h"

namespace quorvel::desktop {

// Takes the window's size, place and full screen from the preferences of the last run, unless the
// options ask for a scale or full screen of their own.
void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered);

// What the window is to remember of this run.
DesktopPreferences preferencesToKeep(const DesktopMachine& machine, const DesktopOptions& options);

}  // namespace quorvel::desktop
