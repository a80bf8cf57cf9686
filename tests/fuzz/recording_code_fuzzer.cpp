// Any text either reads as a replay code or is refused with a reason; what it reads as is a
// recording the game can play, and writing it again gives a code that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/recording/recording_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
