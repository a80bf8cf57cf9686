// Converting and presenting one frame in a 1280 x 960 window, next to a bare SDL present of a
// 1280 x 960 streaming texture in the same run. Needs a display, e.g.:
//   SDL_AUDIODRIVER=dummy xvfb-run -s '-screen 0 1600x1200x24' build/bin/present_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "backends/desktop/sdl_display.h"
#include "backends/desktop/sharp_scaler.h"
#include "page/page_screen.h"

namespace quorvel::desktop {
namespace {

SdlVideo* video() {
    static std::unique_ptr<SdlVideo> instance = [] {
        try {
            return std::make_unique<SdlVideo>();
        } catch (const NoDisplay&) {
            return std::unique_ptr<SdlVideo>();
        }
    }();
    return instance.get();
}

void convertAndPresent(benchmark::State& state) {
    if (video() == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    PageMemory memory;
    PageScreen screen(memory);
    for (int colour = 0; colour < 16; ++colour)
        screen.fillBox(1 + colour * 40, 1, 40 + colour * 40, 350, static_cast<Colour>(colour));
    DisplayOptions options;
    options.scale = 2;  // 1280 x 960, the 4:3 shape
    SdlDisplay display(options, *video());
    state.SetLabel(display.rendererName());
    // A block falls one cell a frame, so every frame is new but most of the page is not, as in
    // play; the window surface then sends only the area it crossed.
    int y = 1;
    for (auto _ : state) {
        screen.fillBox(301, y, 325, y + 24, 4);
        y = y % 300 + 26;
        screen.fillBox(301, y, 325, y + 24, 14);
        display.present(screen);
    }
    state.counters["presents"] = static_cast<double>(display.presentCount());
}
BENCHMARK(convertAndPresent)->Unit(benchmark::kMicrosecond);

void bareStreamingPresent(benchmark::State& state) {
    if (video() == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    constexpr int Width = 1280;
    constexpr int Height = 960;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, Width, Height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    std::vector<std::uint32_t> frame(Width * Height, 0xFF0000AA);
    std::uint32_t shade = 0;
    for (auto _ : state) {
        frame[shade % frame.size()] = 0xFFFFFF55;
        ++shade;
        void* pixels = nullptr;
        int pitch = 0;
        SDL_LockTexture(texture, nullptr, &pixels, &pitch);
        for (int row = 0; row < Height; ++row) {
            std::memcpy(static_cast<char*>(pixels) + row * pitch, &frame[row * Width],
                        Width * sizeof(std::uint32_t));
        }
        SDL_UnlockTexture(texture);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(bareStreamingPresent)->Unit(benchmark::kMicrosecond);

// The processor's share of a software-renderer present: building the 1280 x 960 picture.
void sharpScaling(benchmark::State& state) {
    PageMemory memory;
    PageScreen screen(memory);
    for (int colour = 0; colour < 16; ++colour)
        screen.fillBox(1 + colour * 40, 1, 40 + colour * 40, 350, static_cast<Colour>(colour));
    SharpScaler scaler;
    scaler.configure(layoutPicture({1280, 960}, false));
    std::vector<std::uint32_t> picture(1280 * 960);
    for (auto _ : state) {
        scaler.render(screen.shownPixels(), picture.data(), 1280);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(sharpScaling)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel::desktop
