/*
 * Moves window settings from the preferences into the options before a run, and from the machine's
 * display back into preferences.
 */
#include "platform/desktop/remembered_window.h"

namespace quorvel::desktop {

void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered) {
    // A scale among the options sets aside everything remembered, full screen included.
    if (options.display.scale)
        return;
    options.display.fullscreen = options.display.fullscreen || remembered.fullscreen;
    if (remembered.width && remembered.height) {
        // With 800 by 600 remembered at x 40 and no y, the window goes to x 40 and is centred
        // vertically.
        options.display.rememberedWindow = PixelRect{remembered.x.value_or(SDL_WINDOWPOS_CENTERED),
                                                     remembered.y.value_or(SDL_WINDOWPOS_CENTERED),
                                                     *remembered.width, *remembered.height};
    }
}

DesktopPreferences preferencesToKeep(const DesktopMachine& machine, const DesktopOptions& options) {
    const PixelRect window = machine.display.windowedPlace();
    DesktopPreferences kept;
    if (window.x != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.x = window.x;
    if (window.y != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.y = window.y;
    kept.width = window.width;
    kept.height = window.height;
    kept.fullscreen = machine.display.fullscreen();
    kept.volume = options.volume;
    return kept;
}

}  // namespace quorvel::desktop
