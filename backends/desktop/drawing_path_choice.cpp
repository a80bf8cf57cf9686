/*
 * Tries the ways of drawing in turn and returns the first that can be had: an accelerated
 * renderer, the window's surface, then whatever renderer SDL will give. The order matters because
 * SDL does not let one window use both a surface and a renderer, so the surface is asked for only
 * while no renderer exists.
 */
#include "backends/desktop/drawing_path_choice.h"

#include <string>

#include "backends/desktop/gpu_probe.h"
#include "backends/desktop/hushed_output.h"
#include "backends/desktop/renderer_path.h"
#include "backends/desktop/sdl_video.h"
#include "backends/desktop/surface_path.h"

namespace quorvel::desktop {

namespace {

bool softwareRenderingAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

SDL_Renderer* acceleratedRenderer(SDL_Window* window) {
    HushedOutput hushed;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

}  // namespace

std::unique_ptr<DrawingPath> chooseDrawingPath(SDL_Window*& window,
                                               const std::function<SDL_Window*()>& createWindow,
                                               SdlVideo& video, bool squarePixels) {
    SDL_Renderer* renderer = nullptr;
    // A request for the software renderer creates nothing here, so the surface is tried first for
    // it too.
    if (rendererAsked() && !softwareRenderingAsked()) {
        renderer = acceleratedRenderer(window);
    } else if (!rendererAsked() && video.gpuRenderer()) {
        renderer = acceleratedRenderer(window);
        if (renderer != nullptr && rasterisesOnProcessor(renderer)) {
            // The probe saw a GPU this process does not get.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_DestroyWindow(window);
            // Cleared before createWindow runs, so that the caller is not left holding a destroyed
            // window if it throws.
            window = nullptr;
            window = createWindow();
        }
    }
    if (renderer == nullptr && SurfacePath::formatUsable(SDL_GetWindowPixelFormat(window))) {
        // SDL would otherwise back the surface with a GPU texture, sent whole at every update.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window) != nullptr)
            return std::make_unique<SurfacePath>(window, squarePixels);
    }
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr)
        throw NoDisplay{sdlError("cannot draw in the window")};
    SDL_Texture* page = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, 640, 350);
    if (page == nullptr) {
        // Taken before the renderer is destroyed, since a later SDL call may replace SDL's last
        // error.
        const std::string reason = sdlError("cannot draw in the window");
        SDL_DestroyRenderer(renderer);
        throw NoDisplay{reason};
    }
    // From here the path works with both the renderer and the page texture.
    return std::make_unique<RendererPath>(renderer, page, squarePixels);
}

}  // namespace quorvel::desktop
