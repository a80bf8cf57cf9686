#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quorvel::recording
