#include "recording/recording_code.h"

#include <cstdint>
#include <vector>

#include "recording/recording_keys.h"

// A code is "Q1." and the base64url digits (RFC 4648, without padding) of these bytes:
//   the start tick, the number of steps, then for each step
//     its wait: whole ticks * 4 + how the part of a tick is written: 0 none, 1 half a tick,
//       2 tenths of a tick (one byte, 1 to 9, follows), 3 millionths (a number follows);
//     its key: 0 for none, else the key's number + 1 (one byte);
//   and last the CRC-32 of all the bytes before it, four bytes, lowest first.
// Numbers are unsigned LEB128 (seven bits a byte, lowest first). Tones last tenths and halves of
// a tick and a falling block is polled tick by tick, so a step of play, a key after up to 31
// ticks and a half, takes two bytes, and a 5-minute game of 400 moves fits a link of about a
// thousand characters.

namespace quorvel::recording {

namespace {

constexpr long long TenthUnits = UnitsPerTick / 10;

constexpr std::string_view Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Bit by bit: a table would be a kilobyte of the page, for a check that runs once per code.
std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void putNumber(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
}

std::string base64url(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += Digits[(group >> shift) & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left == 2)
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        text += Digits[(group >> 18) & 63];
        text += Digits[(group >> 12) & 63];
        if (left == 2)
            text += Digits[(group >> 6) & 63];
    }
    return text;
}

enum class Fault { CutShort, Damaged, TooLong, OutsideTheDay, TooManySteps, LongWait, UnknownKey };

// One place that builds the message, so the reader's many checks stay small.
[[noreturn]] void refuse(Fault fault) {
    static constexpr const char* Reasons[] = {
        "the replay code is cut short",
        "the replay code is damaged",
        "the replay code is longer than 1,048,576 characters",
        "the recording starts outside the day",
        "the recording holds more than 1,000,000 steps",
        "the recording holds a wait the game cannot make",
        "the recording holds a key the game cannot receive",
    };
    throw RecordingError{Reasons[static_cast<int>(fault)]};
}
[[noreturn]] void damaged() {
    refuse(Fault::Damaged);
}
[[noreturn]] void cutShort() {
    refuse(Fault::CutShort);
}

std::vector<std::uint8_t> fromBase64url(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        // Looked up in the alphabet itself: a table would be a kilobyte of the page.
        const std::size_t value = Digits.find(c);
        if (value == std::string_view::npos)
            damaged();
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            group &= (1u << bits) - 1;
        }
    }
    // Every digit is one of the alphabet's, so a code that ends half way through a byte was cut
    // there: one digit alone cannot end a whole byte.
    if (text.size() % 4 == 1)
        cutShort();
    // The bits a last partial digit leaves over are zero in every code this program writes.
    if (group != 0)
        damaged();
    return bytes;
}

class ByteReader {
  public:
    ByteReader(const std::vector<std::uint8_t>& bytes, std::size_t end)
        : bytes_(bytes), end_(end) {}

    std::uint8_t byte() {
        if (at_ >= end_)
            cutShort();
        return bytes_[at_++];
    }
    std::uint64_t number() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = byte();
            // Ten bytes hold 64 bits; anything longer, or with bits beyond them, is no number
            // this program writes.
            if (shift == 63 && (b & 0x7E) != 0)
                damaged();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
            if (shift == 63)
                damaged();
        }
    }
    std::size_t left() const { return end_ - at_; }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

}  // namespace

bool looksLikeCode(std::string_view text) {
    if (text.size() < 3 || text[0] != 'Q')
        return false;
    std::size_t i = 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i > 1 && i < text.size() && text[i] == '.';
}

std::string recordingCode(const Recording& recording) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(8 + recording.steps.size() * 2);
    putNumber(bytes, static_cast<std::uint64_t>(recording.startTick));
    putNumber(bytes, recording.steps.size());
    for (const Step& step : recording.steps) {
        const auto ticks = static_cast<std::uint64_t>(step.waitUnits / UnitsPerTick);
        const auto part = static_cast<std::uint64_t>(step.waitUnits % UnitsPerTick);
        if (part == 0) {
            putNumber(bytes, ticks * 4);
        } else if (part == UnitsPerTick / 2) {
            putNumber(bytes, ticks * 4 + 1);
        } else if (part % TenthUnits == 0) {
            putNumber(bytes, ticks * 4 + 2);
            bytes.push_back(static_cast<std::uint8_t>(part / TenthUnits));
        } else {
            putNumber(bytes, ticks * 4 + 3);
            putNumber(bytes, part);
        }
        bytes.push_back(step.key.empty()
                            ? 0
                            : static_cast<std::uint8_t>(keyNumber(step.key).value_or(254) + 1));
    }
    const std::uint32_t check = crc32(bytes, bytes.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(check >> shift));
    return std::string(CodePrefix) + base64url(bytes);
}

std::string shareableCode(const Recording& recording) {
    std::string code = recordingCode(recording);
    if (code.size() > LongestCode) {
        throw RecordingError{"the recording is too long for a link: its code would be longer "
                             "than the 1,048,576 characters a replay link may hold"};
    }
    return code;
}

Recording parseRecordingCode(std::string_view code) {
    if (!looksLikeCode(code))
        throw RecordingError{"this is not a replay code"};
    if (!code.starts_with(CodePrefix)) {
        const std::string_view version = code.substr(1, code.find('.') - 1);
        throw RecordingError{"the replay code is of version " + std::string(version.substr(0, 9)) +
                             (version.size() > 9 ? "..." : "") +
                             ", which this program cannot play"};
    }
    if (code.size() > LongestCode)
        refuse(Fault::TooLong);
    const std::vector<std::uint8_t> bytes = fromBase64url(code.substr(CodePrefix.size()));
    // The smallest code: a start tick, no steps and the check.
    if (bytes.size() < 6)
        cutShort();
    const std::size_t end = bytes.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 3; i >= 0; --i)
        stored = (stored << 8) | bytes[end + static_cast<std::size_t>(i)];
    if (stored != crc32(bytes, end))
        damaged();
    ByteReader reader(bytes, end);
    Recording recording;
    const std::uint64_t startTick = reader.number();
    if (startTick >= static_cast<std::uint64_t>(TicksPerDay))
        refuse(Fault::OutsideTheDay);
    recording.startTick = static_cast<long long>(startTick);
    const std::uint64_t count = reader.number();
    // Every step takes two bytes at least, so a count the bytes cannot hold is cut short or
    // damaged, and nothing is reserved for it.
    if (count > MostSteps)
        refuse(Fault::TooManySteps);
    if (count > reader.left() / 2)
        cutShort();
    recording.steps.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::uint64_t head = reader.number();
        const std::uint64_t ticks = head >> 2;
        std::uint64_t part = 0;
        switch (head & 3) {
            case 1:
                part = UnitsPerTick / 2;
                break;
            case 2:
                part = reader.byte();
                if (part == 0 || part > 9)
                    damaged();
                part *= TenthUnits;
                break;
            case 3:
                part = reader.number();
                if (part == 0 || part >= static_cast<std::uint64_t>(UnitsPerTick))
                    damaged();
                break;
            default:
                break;
        }
        if (ticks > static_cast<std::uint64_t>(LongestStepUnits / UnitsPerTick))
            refuse(Fault::LongWait);
        Step step;
        step.waitUnits =
            static_cast<long long>(ticks) * UnitsPerTick + static_cast<long long>(part);
        const int number = reader.byte();
        if (number > 0) {
            std::optional<std::string> key = keyOfNumber(number - 1);
            if (!key)
                refuse(Fault::UnknownKey);
            step.key = std::move(*key);
        }
        recording.steps.push_back(std::move(step));
    }
    if (reader.left() != 0)
        damaged();
    checkRecording(recording);
    return recording;
}

}  // namespace quorvel::recording
