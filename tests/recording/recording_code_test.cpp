#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recording/recording_code.h"
#include "recording/recording_keys.h"
#include "services/key_codes.h"

namespace quorvel::recording {
namespace {

constexpr long long Tick = UnitsPerTick;

Recording everyKindOfStep() {
    Recording recording;
    recording.startTick = TicksPerDay - 1;
    recording.steps = {{0, " "},
                       {27 * Tick + 463'123, "1"},
                       {3 * Tick + Tick / 2, "1"},
                       {Tick / 10, "1"},
                       {70 * Tick + 9 * Tick / 10, "1"},
                       {13 * Tick, keys::extended(keys::ScanLeft)},
                       {1, keys::extended(keys::ScanAltDigit1)},
                       {LongestStepUnits, "\x1b"},
                       {999'999, ""}};
    return recording;
}

TEST(RecordingCode, ReadsBackEveryRecordingItWrites) {
    Recording everyKey;
    for (int number = 0; keyOfNumber(number); ++number)
        everyKey.steps.push_back({number, *keyOfNumber(number)});
    // Long waits of every size put every digit of the code's alphabet into some code.
    Recording everyDigit;
    for (long long units = 1; units < LongestStepUnits / 2; units = units * 3 + 1)
        everyDigit.steps.push_back({units, "1"});
    std::string digitsSeen;
    for (const Recording& recording : {Recording{}, everyKindOfStep(), everyKey, everyDigit}) {
        const std::string code = recordingCode(recording);
        digitsSeen += code.substr(3);
        EXPECT_TRUE(code.starts_with("Q1."));
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_.",
                                         3),
                  std::string::npos)
            << code;
        EXPECT_EQ(parseRecordingCode(code), recording);
    }
    for (char digit :
         std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"))
        EXPECT_NE(digitsSeen.find(digit), std::string::npos) << digit;
}

TEST(RecordingCode, KeyNumbersAreOneToOne) {
    int count = 0;
    for (int number = 0; keyOfNumber(number); ++number, ++count) {
        EXPECT_EQ(keyNumber(*keyOfNumber(number)), number);
        EXPECT_EQ(keys::keyFromName(*keyName(*keyOfNumber(number))), keyOfNumber(number));
    }
    // Every printable character, the named keys, CTRL+letters, F1-F10 and the Alt keys.
    EXPECT_EQ(count, 94 + 5 + 23 + 10 + 10 + 36);
    // The numbers are part of the format: a code written today means the same keys tomorrow.
    EXPECT_EQ(keyNumber("!"), 0);
    EXPECT_EQ(keyNumber(" "), 94);
    EXPECT_EQ(keyNumber("\x01"), 99);
    EXPECT_EQ(keyNumber(keys::extended(keys::ScanLeft)), 122);
    EXPECT_EQ(keyNumber(keys::extended(keys::ScanF1)), 132);
    EXPECT_EQ(keyName(*keyOfNumber(142)), "ALT+A");
    EXPECT_EQ(keyName(*keyOfNumber(168)), "ALT+0");
    EXPECT_EQ(keyName(*keyOfNumber(177)), "ALT+9");
}

TEST(RecordingCode, AStepOfPlayTakesTwoBytes) {
    Recording recording;
    for (int i = 0; i < 400; ++i)
        recording.steps.push_back(
            {(i % 31) * Tick + (i % 2) * Tick / 2, keys::extended(keys::ScanRight)});
    // 800 bytes of steps are 1,067 characters; the start, count and check add a dozen.
    EXPECT_LE(recordingCode(recording).size(), 1090u);
}

std::string refusal(const std::string& code) {
    try {
        parseRecordingCode(code);
    } catch (const RecordingError& error) {
        return error.message;
    }
    return "accepted";
}

TEST(RecordingCode, RefusesEveryDamagedCodeWithItsReason) {
    const std::string good = recordingCode(everyKindOfStep());
    Recording badKey;
    badKey.steps = {{0, std::string("\0\xff", 2)}};
    Recording lateStart;
    lateStart.startTick = TicksPerDay;
    Recording longWait;
    longWait.steps = {{LongestStepUnits + Tick, "1"}};
    Recording longSession;
    for (int i = 0; i < 20; ++i)
        longSession.steps.push_back({LongestStepUnits, ""});
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const struct {
        std::string code;
        std::string reason;
    } cases[] = {
        {good.substr(0, good.size() - 3), "the replay code is cut short"},
        {good.substr(0, 9), "the replay code is cut short"},
        {"Q1.", "the replay code is cut short"},
        {flipped, "the replay code is damaged"},
        {good + "AAAA", "the replay code is damaged"},
        {good.substr(0, 12) + "*" + good.substr(13), "the replay code is damaged"},
        {"Q2." + good.substr(3), "the replay code is of version 2, which this program cannot play"},
        {"Q1." + std::string(LongestCode, 'A'),
         "the replay code is longer than 1,048,576 characters"},
        {recordingCode(badKey), "the recording holds a key the game cannot receive"},
        {recordingCode(lateStart), "the recording starts outside the day"},
        {recordingCode(longWait), "the recording holds a wait the game cannot make"},
        {recordingCode(longSession), "the recording lasts longer than a day"},
        {"hello", "this is not a replay code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.code), c.reason) << c.code.substr(0, 60);
}

// A code made by hand from its bytes, with a good check sum, so that the reader's checks behind
// the check sum see exactly these bytes. The check sum is the standard CRC-32 and the digits
// plain base64url, both written here from their definitions rather than taken from the code.
std::uint32_t standardCrc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ ((c & 1) != 0 ? 0xEDB88320u : 0);
    }
    return ~c;
}

constexpr std::string_view Base64url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string codeOf(std::vector<std::uint8_t> bytes) {
    const std::uint32_t check = standardCrc32(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(check >> shift));
    std::string code = "Q1.";
    int bits = 0;
    std::uint32_t group = 0;
    for (std::uint8_t b : bytes) {
        group = (group << 8) | b;
        for (bits += 8; bits >= 6; bits -= 6)
            code += Base64url[(group >> (bits - 6)) & 63];
    }
    if (bits > 0)
        code += Base64url[(group << (6 - bits)) & 63];
    return code;
}

TEST(RecordingCode, WritesAndReadsTheFixedFormat) {
    Recording recording;
    recording.startTick = 300;
    recording.steps = {{5 * Tick, "q"},
                       {3 * Tick + Tick / 2, keys::extended(keys::ScanLeft)},
                       {2 * Tick + 7 * Tick / 10, " "},
                       {40 * Tick + 123'456, "\x1b"},
                       {1'000 * Tick, ""}};
    // Links already shared hold this code: it must mean this recording in every later program.
    const std::string golden = "Q1.rAIFFFENewoHX6MBwMQHYKAfAKgrTdk";
    EXPECT_EQ(recordingCode(recording), golden);
    EXPECT_EQ(parseRecordingCode(golden), recording);
    // The same code from the format's bytes. "rAIF" is AC 02 05: 101011 000000 001000 000101.
    EXPECT_EQ(standardCrc32({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xCBF43926u);
    EXPECT_EQ(codeOf({
                  0xAC, 0x02,        // start tick 300
                  0x05,              // five steps
                  0x14, 0x51,        // 5 ticks * 4 + 0 (whole ticks); "q" is key 80
                  0x0D, 0x7B,        // 3 * 4 + 1 (and a half); LEFT is key 122
                  0x0A, 0x07, 0x5F,  // 2 * 4 + 2 (tenths), 7 tenths; SPACE is key 94
                  0xA3, 0x01,        // 40 * 4 + 3 (millionths), then 123,456 ...
                  0xC0, 0xC4, 0x07,  // ... in LEB128
                  0x60,              // ESC is key 95
                  0xA0, 0x1F, 0x00,  // 1,000 * 4 + 0; no key
              }),
              golden);
}

TEST(RecordingCode, RefusesWhatItsCheckSumCannotCatch) {
    // 76,480,200,929,599,801 * 1,000,000 wraps to 64 in 64 bits: a wait the game could make, were
    // the tick count not refused before it is multiplied.
    static_assert(76'480'200'929'599'801ull * 1'000'000ull == 64);
    const std::vector<std::uint8_t> wrappingTicks = {0x00, 0x01, 0xE4, 0x89, 0xA6, 0x98,
                                                     0x9A, 0xAB, 0xB6, 0x9F, 0x04, 0x00};
    // The spare bits of the last digit are in the text alone: the bytes, and so the check sum,
    // stay as they are. Eight bytes end in a digit with two spare bits.
    std::string spareBits = codeOf({0x00, 0x01, 0x00, 0x00});
    spareBits.back() = Base64url[Base64url.find(spareBits.back()) + 1];
    const std::string damaged = "the replay code is damaged";
    const std::string cutShort = "the replay code is cut short";
    const struct {
        std::string code;
        std::string reason;
    } cases[] = {
        {codeOf({0x00, 0x00}), "accepted"},
        {codeOf({0x00, 0x01, 0x02, 0x00, 0x00}), damaged},  // a wait of 0 tenths
        {codeOf({0x00, 0x01, 0x02, 0x01, 0x00}), "accepted"},
        {codeOf({0x00, 0x01, 0x02, 0x09, 0x00}), "accepted"},
        {codeOf({0x00, 0x01, 0x02, 0x0A, 0x00}), damaged},  // 10 tenths
        {codeOf({0x00, 0x01, 0x03, 0x00, 0x00}), damaged},  // 0 millionths
        {codeOf({0x00, 0x01, 0x03, 0x01, 0x00}), "accepted"},
        {codeOf({0x00, 0x01, 0x03, 0xBF, 0x84, 0x3D, 0x00}), "accepted"},  // 999,999
        {codeOf({0x00, 0x01, 0x03, 0xC0, 0x84, 0x3D, 0x00}), damaged},     // 1,000,000
        {codeOf({0x00, 0x01, 0x00, 0x00, 0x00}), damaged},                 // a byte after it all
        {spareBits, damaged},
        {codeOf({0x00, 0x02, 0x00, 0x00}), cutShort},
        {codeOf({0x00, 0x02, 0x02, 0x01, 0x00, 0x00}), cutShort},  // the second step's key
        {codeOf({0x00, 0xC0, 0x84, 0x3D}), cutShort},              // 1,000,000 steps
        {codeOf({0x00, 0xC1, 0x84, 0x3D}), "the recording holds more than 1,000,000 steps"},
        {codeOf(wrappingTicks), "the recording holds a wait the game cannot make"},
        {codeOf({0xAF, 0x81, 0x60, 0x00}), "accepted"},  // tick 1,573,039, the day's last
        {codeOf({0xB0, 0x81, 0x60, 0x00}), "the recording starts outside the day"},
        {codeOf({0x00, 0x01, 0x00, 0xB2}), "accepted"},  // key 177, ALT+9
        {codeOf({0x00, 0x01, 0x00, 0xB3}), "the recording holds a key the game cannot receive"},
        {codeOf({0x00, 0x01, 0x00, 0xFF}), "the recording holds a key the game cannot receive"},
        // A start tick of 2^64 - 1 in ten bytes, of 2^64 and of eleven bytes.
        {codeOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}),
         "the recording starts outside the day"},
        {codeOf({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02, 0x00}), damaged},
        {codeOf({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00}), damaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.code), c.reason) << c.code;

    for (std::string_view text : {"Q1.", "Q12.", "Q1.AAAA"})
        EXPECT_TRUE(looksLikeCode(text)) << text;
    for (std::string_view text : {"Q.", "Q.AAAA", "Q1", "Q", "", "q1.", "Q1x.", "R1."})
        EXPECT_FALSE(looksLikeCode(text)) << text;
}

std::string checkRefusal(const Recording& recording) {
    try {
        checkRecording(recording);
    } catch (const RecordingError& error) {
        return error.message;
    }
    return "accepted";
}

TEST(RecordingCode, TakesEachLimitAndRefusesOneMore) {
    EXPECT_EQ(LongestStepUnits, 1'565'760'070'801);  // 86,000 s
    Recording steps;
    steps.steps.resize(1'000'000);
    EXPECT_EQ(checkRefusal(steps), "accepted");
    steps.steps.emplace_back();
    EXPECT_EQ(checkRefusal(steps), "the recording holds more than 1,000,000 steps");

    Recording lastTick;
    lastTick.startTick = 1'573'039;
    Recording day;  // 1,573,040 ticks
    day.steps = {{786'520 * Tick, "1"}, {786'520 * Tick, ""}};
    Recording longestStep;
    longestStep.steps = {{1'565'760'070'801, ""}};
    for (const Recording& recording : {lastTick, day, longestStep}) {
        EXPECT_EQ(checkRefusal(recording), "accepted");
        EXPECT_EQ(parseRecordingCode(recordingCode(recording)), recording);
    }
    ++lastTick.startTick;
    ++day.steps.back().waitUnits;
    ++longestStep.steps.back().waitUnits;
    const struct {
        Recording recording;
        std::string reason;
    } oneMore[] = {
        {lastTick, "the recording starts outside the day"},
        {day, "the recording lasts longer than a day"},
        {longestStep, "the recording holds a wait the game cannot make"},
    };
    for (const auto& c : oneMore) {
        EXPECT_EQ(checkRefusal(c.recording), c.reason);
        EXPECT_EQ(refusal(recordingCode(c.recording)), c.reason);
    }
}

TEST(RecordingCode, CodesUpToTheLongestLinkAreShared) {
    // A step of no wait and no key takes two bytes, one of a tenth three: 393,210 steps are
    // 786,429 bytes with the start, count and check, 1,048,572 digits. A code can never be
    // 1,048,576 characters long, as 1,048,573 digits would end half way through a byte.
    Recording longest;
    longest.steps.resize(393'210);
    longest.steps.back().waitUnits = Tick / 10;
    const std::string code = shareableCode(longest);
    EXPECT_EQ(code.size(), 1'048'575u);
    EXPECT_EQ(parseRecordingCode(code), longest);
    EXPECT_EQ(refusal(code + "A"), "the replay code is cut short");

    Recording tooLong = longest;
    tooLong.steps.front().waitUnits = Tick / 10;
    EXPECT_EQ(recordingCode(tooLong).size(), 1'048'577u);
    EXPECT_EQ(refusal(recordingCode(tooLong)),
              "the replay code is longer than 1,048,576 characters");
    EXPECT_THROW(shareableCode(tooLong), RecordingError);
}

}  // namespace
}  // namespace quorvel::recording
