#include "backends/export/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "realtime/tone_synth.h"
#include "services/program_end.h"

namespace quorvel::exports {

namespace {

// Rendered in tenths of a second, whose instants are whole nanoseconds: the synth's clock, kept
// from these instants as from a device's requests, then never drifts by a fraction.
constexpr long long ChunkSamples = SoundSampleRate / 10;
constexpr long long ChunkNanoseconds = 100'000'000;

long long nanoseconds(double seconds) {
    return std::llround(seconds * 1e9);
}

}  // namespace

void writeWav(int descriptor, const std::string& path, const std::vector<PlayedTone>& tones,
              double runSeconds, int volumePercent) {
    const auto fail = [&](const std::string& reason) {
        throw FatalError("export error: cannot write " + path + ": " + reason);
    };
    // No lead-in: the file's sample 0 is the run's first instant.
    realtime::ToneSynth synth(SoundSampleRate, 0);
    synth.setVolume(volumePercent);
    double end = runSeconds;
    for (const PlayedTone& tone : tones) {
        synth.queue(tone.frequency, tone.seconds, nanoseconds(tone.startSeconds));
        end = std::max(end, tone.startSeconds + tone.seconds);
    }
    // A millisecond of fade after the last tone, and the rest of the chunk it falls in.
    const auto wanted =
        static_cast<long long>(std::ceil(end * SoundSampleRate)) + SoundSampleRate / 1000 + 1;
    const long long chunks = (wanted + ChunkSamples - 1) / ChunkSamples;

    SF_INFO info{};
    info.samplerate = SoundSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr)
        fail(sf_strerror(nullptr));
    std::vector<std::int16_t> samples(ChunkSamples);
    for (long long chunk = 0; chunk < chunks; ++chunk) {
        synth.render(samples, chunk * ChunkNanoseconds);
        if (sf_write_short(file, samples.data(), ChunkSamples) != ChunkSamples) {
            const std::string reason = sf_strerror(file);
            sf_close(file);
            fail(reason);
        }
    }
    if (sf_close(file) != 0)
        fail("libsndfile failed");
}

}  // namespace quorvel::exports
