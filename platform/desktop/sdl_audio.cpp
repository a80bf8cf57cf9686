#include "platform/desktop/sdl_audio.h"

#include <cstdio>
#include <span>

namespace quorvel::desktop {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing silently\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing silently\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Two device buffers and five milliseconds of lead-in let the game queue each next tone of a
    // sweep well before the device asks for it.
    const int leadIn = 2 * obtained.samples + obtained.freq / 200;
    synth_ = std::make_unique<ToneSynth>(obtained.freq, leadIn);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::playTone(std::int16_t frequency, double seconds) {
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    synth_->queue(frequency, seconds);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->synth_->render(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(length) / 2));
}

}  // namespace quorvel::desktop
