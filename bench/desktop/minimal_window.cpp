// The yardsticks for the window program: the least an SDL2 program does to show a 640 x 350
// picture in a 1280 x 960 window, through a streaming texture of SDL's software renderer. With
// the hint the window program uses too, the software renderer's window surface is not backed by
// a GL texture, so no GL driver is loaded. It redraws only when the window asks and otherwise
// sleeps in SDL_WaitEvent, until the window is closed or the process is stopped.
//   minimal_window
// Built as minimal_sound (QUORVEL_MINIMAL_SOUND), it also opens the sound device the window
// program opens (48 kHz, mono, 16-bit samples, 512-sample buffers) and streams a square wave for
// as long as it runs: the yardstick for play, where what it costs is SDL's sound thread and the
// sound server's side of the stream.
//   minimal_sound
#include <SDL.h>

#include <cstdint>
#include <cstdio>

namespace {

#ifdef QUORVEL_MINIMAL_SOUND
constexpr const char* Name = "minimal_sound";
constexpr const char* Title = "Minimal sound";
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_AUDIO;
#else
constexpr const char* Name = "minimal_window";
constexpr const char* Title = "Minimal";
constexpr Uint32 Subsystems = SDL_INIT_VIDEO;
#endif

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

#ifdef QUORVEL_MINIMAL_SOUND
// A 150 Hz square wave at the window program's level: 160 samples a period at 48 kHz.
void fill(void* phase, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    int& at = *static_cast<int*>(phase);
    for (int i = 0; i < length / 2; ++i) {
        samples[i] = at < 160 ? 6553 : -6553;
        at = (at + 1) % 320;
    }
}

// The device streaming the wave, or 0 with SDL's error set.
SDL_AudioDeviceID streamSquareWave(int& phase) {
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = fill;
    wanted.userdata = &phase;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return device;
}
#endif

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(Subsystems) != 0) {
        std::fprintf(stderr, "%s: %s\n", Name, SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* picture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, 640, 350)
                               : nullptr;
    if (picture == nullptr) {
        std::fprintf(stderr, "%s: %s\n", Name, SDL_GetError());
        return 1;
    }
#ifdef QUORVEL_MINIMAL_SOUND
    int phase = 0;
    const SDL_AudioDeviceID device = streamSquareWave(phase);
    if (device == 0) {
        std::fprintf(stderr, "%s: %s\n", Name, SDL_GetError());
        return 1;
    }
#endif
    draw(renderer, picture);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT)
            break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            draw(renderer, picture);
    }
#ifdef QUORVEL_MINIMAL_SOUND
    SDL_CloseAudioDevice(device);
#endif
    SDL_Quit();
    return 0;
}
