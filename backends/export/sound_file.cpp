#include "backends/export/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "realtime/tone_synth.h"
#include "services/program_end.h"

namespace quorvel::exports {

namespace {

// Rendered in tenths of a second, whose instants are whole nanoseconds: the synth's clock, kept
// from these instants as from a device's requests, then never drifts by a fraction.
constexpr long long ChunkSamples = SoundSampleRate / 10;
constexpr long long ChunkNanoseconds = 100'000'000;
// A tenth's samples depend on the tones that start in it or within a join's two milliseconds
// after it, and a run of joined tones drifts from its time by well under a millisecond for every
// hundred tones: a tenth a whole second before the latest tone's start has all its tones queued.
constexpr long long ChunksBehind = 10;

long long nanoseconds(double seconds) {
    return std::llround(seconds * 1e9);
}

int formatOf(SoundFormat format) {
    return (format == SoundFormat::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
}

}  // namespace

SoundFile::SoundFile(int descriptor, std::string path, SoundFormat format, int volumePercent)
    : path_(std::move(path)),
      // No lead-in: the file's sample 0 is the run's first instant.
      synth_(std::make_unique<realtime::ToneSynth>(SoundSampleRate, 0)),
      samples_(ChunkSamples) {
    synth_->setVolume(volumePercent);
    SF_INFO info{};
    info.samplerate = SoundSampleRate;
    info.channels = 1;
    info.format = formatOf(format);
    file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
    if (file_ == nullptr)
        fail(sf_strerror(nullptr));
}

SoundFile::~SoundFile() {
    if (file_ != nullptr)
        sf_close(file_);
}

void SoundFile::fail(const std::string& reason) {
    if (file_ != nullptr)
        sf_close(std::exchange(file_, nullptr));
    throw FatalError("export error: cannot write " + path_ + ": " + reason);
}

void SoundFile::add(const PlayedTone& tone) {
    synth_->queue(tone.frequency, tone.seconds, nanoseconds(tone.startSeconds));
    end_ = std::max(end_, tone.startSeconds + tone.seconds);
    writeChunksBefore(static_cast<long long>(tone.startSeconds * 10) - ChunksBehind);
}

void SoundFile::writeChunksBefore(long long chunks) {
    for (; chunksWritten_ < chunks; ++chunksWritten_) {
        synth_->render(samples_, chunksWritten_ * ChunkNanoseconds);
        if (sf_write_short(file_, samples_.data(), ChunkSamples) != ChunkSamples)
            fail(sf_strerror(file_));
    }
}

void SoundFile::finish(double runSeconds) {
    // A millisecond of fade after the last tone, and the rest of the tenth it falls in.
    const double end = std::max(end_, runSeconds);
    const auto wanted =
        static_cast<long long>(std::ceil(end * SoundSampleRate)) + SoundSampleRate / 1000 + 1;
    writeChunksBefore((wanted + ChunkSamples - 1) / ChunkSamples);
    if (sf_close(std::exchange(file_, nullptr)) != 0)
        fail("libsndfile failed");
}

}  // namespace quorvel::exports
