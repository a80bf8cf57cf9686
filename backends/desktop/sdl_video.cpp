#include "backends/desktop/sdl_video.h"

#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "backends/desktop/gpu_probe.h"
#include "backends/desktop/hushed_output.h"

namespace quorvel::desktop {

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::function<void()>& displayLost() {
    static std::function<void()> last;
    return last;
}

// Xlib's handler for a lost connection; Xlib ends the program should it return, so it never does.
int onDisplayLost(void*) {
    if (displayLost())
        displayLost()();
    constexpr std::string_view message = "quorvel: the display went away\n";
    if (write(STDERR_FILENO, message.data(), message.size()) < 0) {
        // Nothing is left to report it to.
    }
    _exit(1);
}

// SDL loads Xlib itself, out of sight of the program's own symbols: the handler is set through the
// library SDL has loaded, which is then in the process already, so nothing new is loaded here.
void handleLostX11Display() {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(onDisplayLost);
    dlclose(xlib);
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

void whenDisplayGoesAway(std::function<void()> last) {
    displayLost() = std::move(last);
}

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
    if (std::strcmp(driver, "x11") == 0)
        handleLostX11Display();
}

bool SdlVideo::gpuRenderer() {
    return gpuProbe_ != nullptr && gpuProbe_->gpuRenderer();
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace quorvel::desktop
