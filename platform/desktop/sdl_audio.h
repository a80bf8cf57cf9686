#pragma once

#include <SDL.h>

#include <memory>

#include "platform/desktop/paced_speaker.h"
#include "platform/desktop/tone_synth.h"

namespace quorvel::desktop {

// Tones through an SDL audio device. Without a usable device it says so once on standard error
// and stays silent; the game's timing does not depend on it either way.
class SdlAudio final : public ToneSink {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playTone(std::int16_t frequency, double seconds) override;
    bool open() const { return device_ != 0; }

  private:
    static void fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<ToneSynth> synth_;
};

}  // namespace quorvel::desktop
