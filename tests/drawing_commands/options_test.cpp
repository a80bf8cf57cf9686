/*
 * Feeds whole command lines to the option parsers of the two drawing commands and checks what
 * comes back. A line is split into words, the words go to the parser as views, and the result
 * holds either the options read, a request for the usage or an error with a message. The tests ask
 * for the alternative they expect with std::get_if and stop at a null pointer before reading
 * through it.
 */
#include "drawing_commands/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvel::drawing_commands {
namespace {

// Splits at spaces; the views point into `storage`.
std::vector<std::string_view> split(const std::string& line, std::vector<std::string>& storage) {
    std::istringstream in(line);
    for (std::string word; in >> word;)
        storage.push_back(word);
    // The views are made only once the last word is stored: a growing vector moves its strings,
    // and a short string keeps its characters inside itself, so earlier views would dangle.
    return {storage.begin(), storage.end()};
}

ParseResult<StandOptions> parseStand(const std::string& line) {
    // The words die when this function returns, and the tests read the result after that, so the
    // result has to own its text.
    std::vector<std::string> storage;
    return parseStandOptions(split(line, storage));
}

ParseResult<ClipsOptions> parseClips(const std::string& line) {
    std::vector<std::string> storage;
    return parseClipsOptions(split(line, storage));
}

TEST(StandOptionsTest, ReadsEachOptionWhateverItsOrderAndCase) {
    struct Case {
        std::string line;
        int code, width, height, foreground, background;
    };
    // The size is four digits of width and then four of height, so 06400350 is 640 by 350, the
    // largest allowed. A colour may have any number of leading zeros: 015 reads as 15 and
    // 0000000009 as 9.
    const Case cases[] = {
        {"/CH:032 /SIZE:00100010 /FC:14 /BGC:01", 32, 10, 10, 14, 1},
        {"/bgc:01 /Fc:14 /size:00100010 /cH:090", 90, 10, 10, 14, 1},
        {"/CH:000 /SIZE:00010001 /FC:0 /BGC:00", 0, 1, 1, 0, 0},
        {"/CH:255 /SIZE:06400350 /FC:015 /BGC:15", 255, 640, 350, 15, 15},
        {"/CH:065 /SIZE:00230017 /FC:7 /BGC:0000000009", 65, 23, 17, 7, 9},
    };
    for (const Case& c : cases) {
        const auto result = parseStand(c.line);
        const auto* options = std::get_if<StandOptions>(&result);
        ASSERT_NE(options, nullptr) << c.line;
        EXPECT_EQ(options->characterCode, c.code) << c.line;
        EXPECT_EQ(options->width, c.width) << c.line;
        EXPECT_EQ(options->height, c.height) << c.line;
        EXPECT_EQ(options->foreground, c.foreground) << c.line;
        EXPECT_EQ(options->background, c.background) << c.line;
    }
}

TEST(ClipsOptionsTest, ReadsEveryPictureNameInAnyCase) {
    const char* names[] = {"ZERO#", "one#", "Two#",   "THREE#", "four#",
                           "FIVE#", "six#", "SeVeN#", "EIGHT#", "nine#"};
    // The place of a name in the table is the digit expected for it, so ZERO# must give 0 and
    // nine# must give 9.
    for (int digit = 0; digit < 10; ++digit) {
        const std::string line = std::string("/fc:00 /CLIP:") + names[digit] + " /BGC:14";
        const auto result = parseClips(line);
        const auto* options = std::get_if<ClipsOptions>(&result);
        ASSERT_NE(options, nullptr) << line;
        EXPECT_EQ(options->digit, digit);
        EXPECT_EQ(options->foreground, 0);
        EXPECT_EQ(options->background, 14);
    }
}

TEST(DrawingOptionsTest, AQuestionMarkAnywhereAsksForTheUsage) {
    EXPECT_TRUE(std::holds_alternative<UsageRequest>(parseStand("/?")));
    // The usage request wins over faults that come before it, here a character code out of range
    // and an unknown option.
    EXPECT_TRUE(std::holds_alternative<UsageRequest>(parseStand("/CH:999 /X /?")));
    EXPECT_TRUE(std::holds_alternative<UsageRequest>(parseClips("/CLIP:TEN# /?")));
}

// Each refusal names the option at fault and says what is wrong with it.
TEST(DrawingOptionsTest, RefusalsNameTheOptionAndTheProblem) {
    struct Case {
        bool stand;
        std::string line;
        std::string message;
    };
    // Two good options with a leading space, to be added to a line whose fault lies elsewhere.
    const std::string colours = " /FC:14 /BGC:01";
    const Case cases[] = {
        {true, "/SIZE:00100010" + colours, "/CH: option missing"},
        {true, "/CH:065" + colours, "/SIZE: option missing"},
        {true, "/CH:065 /SIZE:00100010 /FC:14 /size:00100010 /BGC:01",
         "/SIZE: given more than once"},
        {true, "/CH:065 /SIZE:00100010 /FC:14 /BGC:01 /COLOUR:3", "unknown option '/COLOUR'"},
        {true, "/CH:065 /SIZE:00100010 /FC:14 /BGC", "/BGC: has no value"},
        {true, "CH:065 /SIZE:00100010" + colours, "unexpected argument 'CH:065'"},
        {true, "/CH:65 /SIZE:00100010" + colours, "/CH: '65' is not a three-digit character code"},
        {true, "/CH:300 /SIZE:00100010" + colours, "/CH: character code 300 is outside 0 to 255"},
        {true, "/CH:065 /SIZE:10x10" + colours, "/SIZE: '10x10' is not eight digits wwwwhhhh"},
        {true, "/CH:065 /SIZE:00000010" + colours, "/SIZE: width 0 is outside 1 to 640"},
        {true, "/CH:065 /SIZE:00100351" + colours, "/SIZE: height 351 is outside 1 to 350"},
        {true, "/CH:065 /SIZE:00100010 /FC:16 /BGC:01", "/FC: colour 16 is outside 0 to 15"},
        {true, "/CH:065 /SIZE:00100010 /FC:14 /BGC:1a", "/BGC: '1a' is not a colour number"},
        {true, "/CH:065 /SIZE:00100010 /FC:14 /BGC:", "/BGC: '' is not a colour number"},
        {false, "/FC:00 /BGC:14", "/CLIP: option missing"},
        {false, "/CLIP:ONE# /CLIP:TWO# /FC:00 /BGC:14", "/CLIP: given more than once"},
        {false, "/CLIP:TEN# /FC:00 /BGC:14", "/CLIP: unknown picture 'TEN#' (ZERO# to NINE#)"},
        {false, "/CLIP:ONE# /FC:00 /BGC:14 /SIZE:00250025", "unknown option '/SIZE'"},
        {false, "/CLIP:ONE# /FC:123 /BGC:14", "/FC: colour 123 is outside 0 to 15"},
    };
    for (const Case& c : cases) {
        const OptionError* error = nullptr;
        // Both results are kept in named variables because the error pointer points into one of
        // them. Each line goes through both parsers, but only the one picked by the stand flag is
        // judged.
        const auto stand = parseStand(c.line);
        const auto clips = parseClips(c.line);
        error = c.stand ? std::get_if<OptionError>(&stand) : std::get_if<OptionError>(&clips);
        ASSERT_NE(error, nullptr) << c.line;
        const std::string_view message = error->message;
        // Finding the text at position 0 makes this a test of how the message starts, so more
        // words may follow the expected ones.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.line << " gave " << message;
    }
}

TEST(DrawingOptionsTest, EchoedTextStaysOnOneShortPrintableLine) {
    const std::string hostile = "/CH:\n\x1b[2J\xff" + std::string(500, '7');
    // The list is built by hand because split would break the first argument at its newline.
    const std::vector<std::string_view> arguments{hostile, "/SIZE:00100010", "/FC:14", "/BGC:01"};
    const auto result = parseStandOptions(arguments);
    const auto* error = std::get_if<OptionError>(&result);
    ASSERT_NE(error, nullptr);
    // The three escapes take four characters each and "[2J" takes three, 15 together, which leaves
    // 17 sevens out of the 32.
    const std::string_view message = error->message;
    EXPECT_LT(message.size(), 120u) << message;
    for (char c : message)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << message;
    // Each byte outside printable ASCII shows which it was; 32 characters in all, then "...".
    EXPECT_NE(message.find("'\\x0a\\x1b[2J\\xff" + std::string(17, '7') + "...'"),
              std::string_view::npos)
        << message;

    // Four hundred nines fit no built-in integer type, so the number has to be refused without
    // wrapping round into the colour range.
    const auto huge = parseStand("/CH:065 /SIZE:00100010 /FC:" + std::string(400, '9') + " /BGC:1");
    ASSERT_TRUE(std::holds_alternative<OptionError>(huge));
    EXPECT_LT(std::get<OptionError>(huge).message.size(), 120u);
}

}  // namespace
}  // namespace quorvel::drawing_commands
