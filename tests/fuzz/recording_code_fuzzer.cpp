// Any text either reads as a replay code or is refused with a reason; what it reads as is a
// recording the game can play, and writing it again gives a code that reads the same. Half the
// inputs are taken as the bytes inside a code, given a true check and written out as one, so the
// reading of a code's numbers, counts and keys is explored too, not only its check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recording/recording_code.h"

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string codeOfBytes(std::string bytes) {
    const std::uint32_t check = crc32(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(check >> shift);
    constexpr std::string_view Digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code = "Q1.";
    std::uint32_t group = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        group = (group << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            code += Digits[(group >> bits) & 63];
        }
    }
    if (bits > 0)
        code += Digits[(group << (6 - bits)) & 63];
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text =
        (data[0] & 1) != 0 ? codeOfBytes(std::string(rest)) : std::string(rest);
    try {
        const quorvel::recording::Recording recording =
            quorvel::recording::parseRecordingCode(text);
        quorvel::recording::checkRecording(recording);
        if (quorvel::recording::parseRecordingCode(quorvel::recording::recordingCode(recording)) !=
            recording)
            std::abort();
    } catch (const quorvel::recording::RecordingError& error) {
        if (error.message.empty())
            std::abort();
    }
    return 0;
}
