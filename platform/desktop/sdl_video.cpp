#include "platform/desktop/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop/gpu_probe.h"
#include "platform/desktop/hushed_output.h"

namespace quorvel::desktop {

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The window's class on X11 and its app id on Wayland name the launcher that started it
// (quorvel.desktop), so that a desktop groups the window under the launcher's name and icon. SDL
// reads both from the environment when it creates a window; a class the player set is kept. The
// application's name is what lists of programs, such as those keeping the screen saver off, show.
void nameWindowClass() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Quorvel");
    setenv("SDL_VIDEO_X11_WMCLASS", "quorvel", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "quorvel", 0);
}

}  // namespace

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool rendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && *driver != '\0';
}

SdlVideo::SdlVideo() {
    if (!variableSet("DISPLAY") && !variableSet("WAYLAND_DISPLAY")) {
        throw NoDisplay{"no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    }
    // Without a Wayland display SDL would try Wayland anyway, and its library complains on
    // standard error before SDL goes on; X11 is then the only display there can be.
    if (!variableSet("WAYLAND_DISPLAY") && !variableSet("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    hushSdlLog();
    nameWindowClass();
    // A renderer named in SDL_RENDER_DRIVER is taken as it is; there is nothing to ask.
    if (!rendererAsked())
        gpuProbe_ = std::make_unique<GpuProbe>();
    int initialised = 0;
    {
        HushedOutput hushed;
        initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initialised != 0)
        throw NoDisplay{sdlError("cannot open the display")};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) {
        SDL_Quit();
        throw NoDisplay{std::string("no display (SDL chose its ") + (driver ? driver : "unknown") +
                        " video driver, which shows no window)"};
    }
}

bool SdlVideo::gpuRenderer() {
    return gpuProbe_ != nullptr && gpuProbe_->gpuRenderer();
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace quorvel::desktop
