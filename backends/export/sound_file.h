#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::realtime {
class ToneSynth;
}

struct sf_private_tag;

namespace quorvel::exports {

// A tone a run played: its start in seconds since the run began, its frequency and its length in
// seconds.
struct PlayedTone {
    double startSeconds = 0;
    int frequency = 0;
    double seconds = 0;
};

// The sample rate the window opens its sound device at.
inline constexpr int SoundSampleRate = 48000;

enum class SoundFormat { Wav, Flac };

// Writes the tones of a run as the window's speaker plays them (the same synthesis at the same
// rate and level, each tone at its own sample) as 16-bit mono sound, WAV or FLAC, to the open
// descriptor, which stays the caller's: for the run's length, and on until the last tone has
// faded. The sound is written while the run goes, a second behind its tones, so a run of any
// length needs no more memory than a short one. Fails with FatalError naming the path.
class SoundFile {
  public:
    SoundFile(int descriptor, std::string path, SoundFormat format, int volumePercent);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Tones come in the order of their starts.
    void add(const PlayedTone& tone);
    // Writes the rest of the sound of a run that lasted that long, and closes the file.
    void finish(double runSeconds);

  private:
    void writeChunksBefore(long long chunks);
    [[noreturn]] void fail(const std::string& reason);

    std::string path_;
    std::unique_ptr<realtime::ToneSynth> synth_;
    sf_private_tag* file_ = nullptr;
    std::vector<std::int16_t> samples_;
    long long chunksWritten_ = 0;
    double end_ = 0;
};

}  // namespace quorvel::exports
