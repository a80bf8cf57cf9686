// What SDL's disk sound driver (SDL_AUDIODRIVER=disk) wrote, for tests that listen to the sound.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvel::testing {

// The 16-bit samples of the stream the driver writes to its file, at about a real device's pace.
inline std::vector<std::int16_t> samplesIn(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace quorvel::testing
