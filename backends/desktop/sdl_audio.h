#pragma once

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backends/desktop/device_feed.h"
#include "backends/desktop/tone_synth.h"
#include "realtime/tone_sink.h"

namespace quorvel::desktop {

// Tones through an SDL audio device. Without a usable device it says so once on standard error
// and stays silent; the game's timing does not depend on it either way.
//
// The device is open only while there is something to play: SDL keeps even a paused device's
// thread waking at every buffer, so a device with nothing queued for IdleCloseSeconds is closed,
// and opened again, by a thread of its own, when the next tone comes. Opening takes a few
// milliseconds; the tone is placed by its own time, so at most its first moments are lost.
class SdlAudio final : public realtime::ToneSink {
  public:
    // The driver is the one preferredSoundDriver chooses here, unless SDL_AUDIODRIVER names one.
    explicit SdlAudio(int volumePercent = 100);
    // Tries the preferred driver ("" for none) before SDL's own order, whatever SDL_AUDIODRIVER
    // names; should it fail, SDL_AUDIODRIVER and SDL's order are followed as without it.
    SdlAudio(int volumePercent, const std::string& preferredDriver);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playTone(std::int16_t frequency, double seconds, long long startNanoseconds) override;
    void runEnded() override;
    // Whether there is a sound device at all.
    bool open() const { return synth_ != nullptr; }
    // Whether the device is open just now.
    bool deviceOpen();

    static constexpr double IdleCloseSeconds = 1.5;
    // Two device buffers and five milliseconds: each next tone of a sweep is queued well before
    // the device asks for it, and a tone's sound reaches the sound server within this long of the
    // picture of the same moment.
    static long long leadInNanoseconds(const SDL_AudioSpec& spec);

  private:
    static void fill(void* self, Uint8* stream, int length);
    // Starts SDL's sound and opens the device; false, with SDL's error set, when either fails.
    bool start(SDL_AudioSpec* obtained);
    SDL_AudioDeviceID openDevice(SDL_AudioSpec* obtained);
    void keepDevice();
    // Fades out whatever sounds, and waits for the device to take the fade and the silence after
    // it, so that closing the device does not cut the wave off mid-swing.
    void fadeOut(std::unique_lock<std::mutex>& lock);

    SDL_AudioSpec wanted_{};
    std::unique_ptr<ToneSynth> synth_;
    std::unique_ptr<DeviceFeed> feed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable rendered_;
    // Guarded by mutex_.
    SDL_AudioDeviceID device_ = 0;
    bool openWanted_ = false;
    bool stopping_ = false;
    long long quietFrom_ = 0;
    std::thread keeper_;
};

}  // namespace quorvel::desktop
