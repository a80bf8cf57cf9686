#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Writes the tones as the window's speaker plays them (the same synthesis at the same rate and
// level, each tone at its own sample) as a 16-bit mono WAV file to the open descriptor, which
// stays the caller's: for the run's length, and on until the last tone has faded. Fails with
// FatalError naming the path.
void writeWav(int descriptor, const std::string& path, const std::vector<PlayedTone>& tones,
              double runSeconds, int volumePercent);

}  // namespace quorvel::exports
