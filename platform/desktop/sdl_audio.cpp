/*
 * Turns queued tones into sound through an SDL device and a ToneSynth. The game's calls queue
 * tones, SDL's audio thread renders them in fill, and a keeper thread closes the device after a
 * quiet spell and reopens it when a tone asks; mutex_ guards what the three share. A null synth_
 * means sound could not be had at the start, and the tone calls then do nothing, while device_ at
 * 0 beside a synth means there is no open device for now.
 */
#include "platform/desktop/sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

#include "platform/desktop/hushed_output.h"
#include "platform/desktop/program_timeline.h"

namespace quorvel::desktop {

namespace {

constexpr long long NanosecondsPerSecond = 1'000'000'000;

}  // namespace

// Two buffers of samples plus 5 ms: 512 samples at 48000 Hz give about 21.3 + 5 = 26.3 ms.
long long SdlAudio::leadInNanoseconds(const SDL_AudioSpec& spec) {
    return 2 * static_cast<long long>(spec.samples) * NanosecondsPerSecond / spec.freq +
           NanosecondsPerSecond / 200;
}

SdlAudio::SdlAudio(int volumePercent) {
    int initialised = 0;
    SDL_AudioSpec obtained{};
    {
        // With no sound card ALSA prints its own complaints on the way to saying there is none.
        HushedOutput hushed;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (initialised == 0) {
            wanted_.freq = 48000;
            wanted_.format = AUDIO_S16SYS;
            wanted_.channels = 1;
            wanted_.samples = 512;
            wanted_.callback = &SdlAudio::fill;
            wanted_.userdata = this;
            device_ = openDevice(&obtained);
        }
    }
    if (initialised != 0 || device_ == 0) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing silently\n", SDL_GetError());
        if (initialised == 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Later openings ask for exactly what this one got, so the synth's stream stays as it is.
    wanted_.freq = obtained.freq;
    wanted_.samples = obtained.samples;
    synth_ = std::make_unique<ToneSynth>(obtained.freq, leadInNanoseconds(obtained));
    synth_->setVolume(volumePercent);
    quietFrom_ = ProgramTimeline::steadyNanoseconds();
    // SDL opens a device paused, so fill first runs after this, when the synth is there to render.
    SDL_PauseAudioDevice(device_, 0);
    keeper_ = std::thread([this] { keepDevice(); });
}

SdlAudio::~SdlAudio() {
    if (synth_ == nullptr)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    // The keeper must be gone before the device is closed here, as it opens and closes it too.
    keeper_.join();
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SdlAudio::openDevice(SDL_AudioSpec* obtained) {
    const int changes =
        synth_ == nullptr ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE : 0;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted_, obtained, changes);
}

bool SdlAudio::deviceOpen() {
    std::lock_guard lock(mutex_);
    return device_ != 0;
}

void SdlAudio::playTone(std::int16_t frequency, double seconds, long long startNanoseconds) {
    if (synth_ == nullptr)
        return;
    {
        std::lock_guard lock(mutex_);
        synth_->queue(frequency, seconds, startNanoseconds);
        synth_->setRunOpen(true);
        const long long end = startNanoseconds + static_cast<long long>(seconds * 1e9);
        quietFrom_ = std::max(quietFrom_, end);
        // The keeper does the opening, so the game does not wait for it.
        if (device_ == 0)
            openWanted_ = true;
    }
    changed_.notify_one();
}

void SdlAudio::runEnded() {
    if (synth_ == nullptr)
        return;
    std::lock_guard lock(mutex_);
    synth_->setRunOpen(false);
}

void SdlAudio::keepDevice() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (device_ == 0 && openWanted_) {
            // Cleared before the attempt, so a failed opening is tried again only when another
            // tone asks.
            openWanted_ = false;
            lock.unlock();
            SDL_AudioSpec obtained{};
            const SDL_AudioDeviceID device = openDevice(&obtained);
            if (device != 0)
                SDL_PauseAudioDevice(device, 0);
            lock.lock();
            device_ = device;
            // Round again first, as stopping_ may have been set while the lock was free.
            continue;
        }
        if (device_ != 0) {
            const long long closeAt =
                quietFrom_ + static_cast<long long>(IdleCloseSeconds * NanosecondsPerSecond);
            const long long now = ProgramTimeline::steadyNanoseconds();
            if (now >= closeAt && synth_->idle()) {
                const SDL_AudioDeviceID device = device_;
                // Zeroed before the lock is let go, so a tone that comes during the closing asks
                // for a new opening.
                device_ = 0;
                // Closing waits for the device's thread, whose callback takes the lock.
                lock.unlock();
                SDL_CloseAudioDevice(device);
                lock.lock();
                continue;
            }
            // Past closeAt with the synth still busy the difference is negative, and the floor of
            // 50 ms keeps this loop from spinning.
            changed_.wait_for(lock,
                              std::chrono::nanoseconds(std::max(closeAt - now, 50'000'000LL)));
        } else {
            changed_.wait(lock);
        }
    }
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    const long long now = ProgramTimeline::steadyNanoseconds();
    std::lock_guard lock(audio->mutex_);
    // The length is in bytes, two to a sample, so 1024 bytes are 512 samples.
    audio->synth_->render(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(length) / 2),
                          now);
}

}  // namespace quorvel::desktop
