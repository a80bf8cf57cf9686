// The yardstick for the window program: the least an SDL2 program does to show a 640 x 350
// picture in a 1280 x 960 window, through a streaming texture of SDL's software renderer. With
// the hint the window program uses too, the software renderer's window surface is not backed by
// a GL texture, so no GL driver is loaded. It redraws only when the window asks and otherwise
// sleeps in SDL_WaitEvent, until the window is closed or the process is stopped.
//   minimal_window
#include <SDL.h>

#include <cstdint>
#include <cstdio>

namespace {

void draw(SDL_Renderer* renderer, SDL_Texture* picture) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < 350; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) + y * pitch);
            for (int x = 0; x < 640; ++x)
                row[x] = (x / 40 + y / 25) % 2 != 0 ? 0xFF0000AAu : 0xFFFFFF55u;
        }
        SDL_UnlockTexture(picture);
    }
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* picture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, 640, 350)
                               : nullptr;
    if (picture == nullptr) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    draw(renderer, picture);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT)
            break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            draw(renderer, picture);
    }
    SDL_Quit();
    return 0;
}
