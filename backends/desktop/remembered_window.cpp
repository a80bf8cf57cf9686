#include "backends/desktop/remembered_window.h"

namespace quorvel::desktop {

void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered) {
    // A scale asks for a window of its own size, not the full screen; the window still opens
    // where it was left (the display takes only the place when a scale is asked for).
    if (!options.display.scale)
        options.display.fullscreen = options.display.fullscreen || remembered.fullscreen;
    if (remembered.width && remembered.height) {
        options.display.rememberedWindow = PixelRect{remembered.x.value_or(SDL_WINDOWPOS_CENTERED),
                                                     remembered.y.value_or(SDL_WINDOWPOS_CENTERED),
                                                     *remembered.width, *remembered.height};
    }
}

KeptVolume volumeToKeep(std::optional<int> asked, std::optional<int> remembered) {
    const int before = remembered.value_or(100);
    if (!asked || *asked == before)
        return {remembered, ""};
    return {asked, "quorvel: volume " + std::to_string(*asked) +
                       " is remembered for the next runs (it was " + std::to_string(before) + ")"};
}

DesktopPreferences preferencesToKeep(const DesktopMachine& machine, std::optional<int> volume) {
    // The frame's place, not the window's inside: a window asked to open at a place has its frame
    // put there, so keeping the inside would move it down and right by the frame on every run.
    const PixelRect window = machine.display.windowedFrame();
    DesktopPreferences kept;
    if (window.x != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.x = window.x;
    if (window.y != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.y = window.y;
    kept.width = window.width;
    kept.height = window.height;
    kept.fullscreen = machine.display.fullscreen();
    kept.volume = volume;
    return kept;
}

}  // namespace quorvel::desktop
