#include "backends/desktop/sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>

#include <unistd.h>

#include "backends/desktop/hushed_output.h"
#include "backends/desktop/sound_driver_choice.h"
#include "realtime/program_timeline.h"

namespace quorvel::desktop {

namespace {

constexpr long long NanosecondsPerSecond = 1'000'000'000;

// The driver the program prefers where the player names none.
std::string driverToPrefer() {
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    return named != nullptr && *named != '\0' ? "" : preferredSoundDriver("/proc", getuid());
}

// How the sound stream is named in the desktop's mixer; names the player set are kept.
void nameStream() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quorvel");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Quorvel");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
}

}  // namespace

long long SdlAudio::leadInNanoseconds(const SDL_AudioSpec& spec) {
    return 2 * static_cast<long long>(spec.samples) * NanosecondsPerSecond / spec.freq +
           NanosecondsPerSecond / 200;
}

SdlAudio::SdlAudio(int volumePercent) : SdlAudio(volumePercent, driverToPrefer()) {}

SdlAudio::SdlAudio(int volumePercent, const std::string& preferred) {
    wanted_.freq = 48000;
    wanted_.format = AUDIO_S16SYS;
    wanted_.channels = 1;
    wanted_.samples = 512;
    wanted_.callback = &SdlAudio::fill;
    wanted_.userdata = this;
    SDL_AudioSpec obtained{};
    nameStream();
    // Above the environment's SDL_AUDIODRIVER, so that resetting the hint goes back to it.
    if (!preferred.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, preferred.c_str(), SDL_HINT_OVERRIDE);
    bool started = start(&obtained);
    if (!started && !preferred.empty()) {
        // That driver cannot play here after all: SDL's own order, as without the choice.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        started = start(&obtained);
    }
    if (!started) {
        std::fprintf(stderr, "quorvel: no sound (%s); playing silently\n", SDL_GetError());
        return;
    }
    // Later openings ask for exactly what this one got, so the synth's stream stays as it is.
    wanted_.freq = obtained.freq;
    wanted_.samples = obtained.samples;
    synth_ = std::make_unique<ToneSynth>(obtained.freq, leadInNanoseconds(obtained));
    synth_->setVolume(volumePercent);
    feed_ = std::make_unique<DeviceFeed>(*synth_);
    quietFrom_ = realtime::ProgramTimeline::steadyNanoseconds();
    SDL_PauseAudioDevice(device_, 0);
    keeper_ = std::thread([this] { keepDevice(); });
}

SdlAudio::~SdlAudio() {
    if (synth_ == nullptr)
        return;
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        fadeOut(lock);
    }
    changed_.notify_one();
    keeper_.join();
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::fadeOut(std::unique_lock<std::mutex>& lock) {
    if (device_ == 0)
        return;
    synth_->stop();
    if (synth_->idle())
        return;
    // A millisecond of fade, then two buffers of silence: what the device hands the sound server
    // last is silence. A device that has stopped asking is not waited for long.
    const long long until =
        synth_->position() + synth_->sampleRate() / 1000 + 1 + 2LL * wanted_.samples;
    rendered_.wait_for(lock, std::chrono::milliseconds(250),
                       [&] { return synth_->position() >= until; });
}

bool SdlAudio::start(SDL_AudioSpec* obtained) {
    // With no sound card ALSA prints its own complaints on the way to saying there is none.
    HushedOutput hushed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    device_ = openDevice(obtained);
    if (device_ != 0)
        return true;
    // Keeps the reason for the message while the subsystem goes.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetError("%s", reason.c_str());
    return false;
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
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        synth_->queue(frequency, seconds, startNanoseconds);
        feed_->noteTone(startNanoseconds);
        synth_->setRunOpen(true);
        const long long end = startNanoseconds + static_cast<long long>(seconds * 1e9);
        quietFrom_ = std::max(quietFrom_, end);
        // While the device is open its keeper only waits for the quiet time to pass, and finds
        // it moved on when it wakes; waking it at every tone would cost a thread switch a tick.
        wake = device_ == 0 && !openWanted_;
        if (device_ == 0)
            openWanted_ = true;
    }
    if (wake)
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
            openWanted_ = false;
            // No callback runs while the device is closed; one of the old device's last ones may
            // have come since it was told so.
            feed_->restart();
            lock.unlock();
            SDL_AudioSpec obtained{};
            const SDL_AudioDeviceID device = openDevice(&obtained);
            if (device != 0)
                SDL_PauseAudioDevice(device, 0);
            lock.lock();
            device_ = device;
            // A tone that came while the device opened is played by it.
            if (device != 0)
                openWanted_ = false;
            continue;
        }
        if (device_ != 0) {
            const long long closeAt =
                quietFrom_ + static_cast<long long>(IdleCloseSeconds * NanosecondsPerSecond);
            const long long now = realtime::ProgramTimeline::steadyNanoseconds();
            if (now >= closeAt && synth_->idle()) {
                const SDL_AudioDeviceID device = device_;
                device_ = 0;
                // The next tone opens the device again, and is waited for by its stream.
                feed_->restart();
                // Closing waits for the device's thread, whose callback takes the lock.
                lock.unlock();
                SDL_CloseAudioDevice(device);
                lock.lock();
                continue;
            }
            changed_.wait_for(lock,
                              std::chrono::nanoseconds(std::max(closeAt - now, 50'000'000LL)));
        } else {
            changed_.wait(lock);
        }
    }
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    const long long now = realtime::ProgramTimeline::steadyNanoseconds();
    std::lock_guard lock(audio->mutex_);
    audio->feed_->fill(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                               static_cast<std::size_t>(length) / 2),
                       now);
    audio->rendered_.notify_all();
}

}  // namespace quorvel::desktop
