/*
 * Checks how command-line words become a CommandLine, or a CommandLineError when they cannot be
 * run. The tests go through the parse helper, first with accepted and refused combinations and the
 * ends of the number ranges, then with the wording of an error. The last two compare the usage
 * text with the options and start times that are really taken, so a change to either side has to
 * be made in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "app/command_line.h"
#include "services/start_time.h"

namespace quorvel {
namespace {

CommandLine parse(std::vector<std::string> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLineTest, ReadsHeadlessAndDesktopOptions) {
    // Values are given both as the next word and after "=", so both spellings are covered. 86399.5
    // is exact in binary, which lets the comparison below be an exact one.
    CommandLine headless = parse({"--headless", "--script", "s.txt", "--start-time=86399.5",
                                  "--printer", "p.txt", "--tones", "t.txt"});
    EXPECT_TRUE(headless.headless);
    EXPECT_EQ(headless.scriptPath, "s.txt");
    EXPECT_EQ(headless.startSeconds, 86399.5);
    EXPECT_EQ(headless.printerPath, "p.txt");
    EXPECT_EQ(headless.tonesPath, "t.txt");

    CommandLine desktop = parse({"--scale", "3", "--square-pixels", "--fullscreen", "--record", "r",
                                 "--volume", "40", "--no-focus-pause"});
    EXPECT_FALSE(desktop.headless);
    EXPECT_EQ(desktop.scale, 3);
    EXPECT_TRUE(desktop.squarePixels);
    EXPECT_TRUE(desktop.fullscreen);
    EXPECT_EQ(desktop.recordPath, "r");
    EXPECT_EQ(desktop.volume, 40);
    EXPECT_FALSE(desktop.focusPause);
    // Counts words, not options: the values 3, r and 40 are included in the nine.
    EXPECT_EQ(desktop.arguments.size(), 9u);
    // The value itself contains "=" and has to arrive whole.
    CommandLine watching = parse({"--replay", "#replay=Q1.AA", "--scale", "2", "--printer", "p"});
    EXPECT_EQ(watching.replaySource, "#replay=Q1.AA");
    EXPECT_EQ(watching.scale, 2);
    // --export may be repeated and keeps its order, while a second --replay is refused in the next
    // test.
    CommandLine exporting = parse({"--replay=r.rec", "--export", "a.gif", "--export=b.wav",
                                   "--square-pixels", "--volume", "50", "--tones", "t"});
    EXPECT_EQ(exporting.exportPaths, (std::vector<std::string>{"a.gif", "b.wav"}));
    EXPECT_TRUE(exporting.squarePixels);
    EXPECT_EQ(parse({"--share", "r.rec"}).shareSource, "r.rec");
    const CommandLine defaults = parse({});
    EXPECT_EQ(defaults.printerPath, "quorvel-printer.txt");
    // An unset volume stays distinct from a volume of 0, which is a valid setting.
    EXPECT_EQ(defaults.volume, std::nullopt);
    EXPECT_TRUE(defaults.focusPause);
}

TEST(CommandLineTest, RejectsWhatCannotRun) {
    // Each row is a whole command line. The start-time rows carry --headless and --script because
    // --headless alone is already refused, and without them the row could fail for the wrong
    // reason. Some options depend on their company: --tones is refused alone and with a plain
    // --replay, but taken with --headless or --export.
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"--printer"},
        {"--printer="},
        {"--headless"},
        {"--headless", "--script"},
        {"--script", "s.txt"},
        {"--tones", "t.txt"},
        {"--headless", "--script", "s", "--start-time", "86400"},
        {"--headless", "--script", "s", "--start-time", "-1"},
        {"--headless", "--script", "s", "--start-time", "noon"},
        {"--headless", "--script", "s", "--scale", "2"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "2x"},
        {"--fullscreen=yes"},
        {"--volume", "101"},
        {"--volume", "-1"},
        {"--volume=loud"},
        {"--no-focus-pause=1"},
        {"--headless", "--script", "s", "--volume", "50"},
        {"-x"},
        {"--share"},
        {"--share", "r", "--printer", "p"},
        {"--scale", "2", "--share", "r"},
        {"--export", "a.gif"},
        {"--replay", "r", "--record", "s"},
        {"--replay", "r", "--headless", "--script", "s"},
        {"--replay", "r", "--export", "a.gif", "--scale", "2"},
        {"--replay", "r", "--export", "a.gif", "--fullscreen"},
        {"--replay", "r", "--tones", "t"},
        {"--replay", "r", "--replay", "s"},
        {"--replay="},
    };
    for (const auto& arguments : bad) {
        // The printed arguments tell which row was wrongly accepted, since all rows share this
        // line.
        EXPECT_THROW(parse(arguments), CommandLineError) << ::testing::PrintToString(arguments);
    }
}

// The accepted neighbours of refused values above: 1 and 16 against 0 and 17 for the scale, 0 and
// 100 against -1 and 101 for the volume.
TEST(CommandLineTest, AcceptsTheEndsOfEachRange) {
    EXPECT_EQ(parse({"--scale", "1"}).scale, 1);
    EXPECT_EQ(parse({"--scale=16"}).scale, 16);
    EXPECT_EQ(parse({"--volume", "0"}).volume, 0);
    EXPECT_EQ(parse({"--volume=100"}).volume, 100);
    EXPECT_EQ(parse({"--headless", "--script", "s", "--start-time", "0"}).startSeconds, 0.0);
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(CommandLineTest, AnErrorIsOneLineNamingTheMistake) {
    try {
        parse({"--scale", "2", "--sclae=3"});
        // Without this the test would pass silently if parse threw nothing.
        FAIL() << "a misspelt option was taken";
    } catch (const CommandLineError& error) {
        // The argument is quoted as typed, with its "=3", and the valid --scale before it is not
        // mentioned.
        EXPECT_EQ(commandLineErrorText(error),
                  "quorvel: unknown option '--sclae=3'; see quorvel --help\n");
    }
}

// Every option the usage names is one the program takes, and every option it takes is named,
// so the help cannot drift from the program either way.
TEST(CommandLineTest, TheUsageNamesExactlyTheOptionsTaken) {
    const std::string usage = usageText();
    std::set<std::string> named;
    // A match ends at the first character that is neither a small letter nor a hyphen, so "=" and
    // a value stay out; the set drops repeated mentions.
    const std::regex option("--[a-z-]+");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        named.insert(it->str());
    }
    // Kept by hand: a new option named in the usage fails the comparison until it is added here.
    const std::set<std::string> taken{
        "--printer", "--scale",          "--square-pixels", "--fullscreen",
        "--volume",  "--no-focus-pause", "--record",        "--headless",
        "--script",  "--start-time",     "--tones",         "--help",
        "--version", "--replay",         "--export",        "--share"};
    EXPECT_EQ(named, taken);
    // A flag refuses the "1" as an option of its own; an option the parser does not know is
    // refused by its own name.
    auto known = [](const std::string& name) {
        try {
            parse({"--help", name, "1"});
        } catch (const CommandLineError& error) {
            // An error counts against the name only if it quotes it. For a flag the message is
            // about '1', so find returns npos and the option is known; the opening quote ties the
            // match to the start of the quoted word.
            return error.message.find("'" + name) == std::string::npos;
        }
        return true;
    };
    for (const std::string& name : named)
        EXPECT_TRUE(known(name)) << name;
    // Shows that known can return false; otherwise the loop above would prove nothing.
    EXPECT_FALSE(known("--sclae"));
    // The scale is of the 4:3 picture, not of the page.
    EXPECT_NE(usage.find("multiple of 640 x 480"), std::string::npos);
}

// The usage names the start times the program takes and the one it takes by default.
TEST(CommandLineTest, TheUsageNamesTheStartTimesTaken) {
    const std::string usage = usageText();
    EXPECT_NE(usage.find("from 0 to below 86400"), std::string::npos);
    // The cast to int makes the text "(default 43200)"; to_string of the double would add
    // decimals.
    EXPECT_NE(usage.find("(default " + std::to_string(static_cast<int>(DefaultStartSeconds)) + ")"),
              std::string::npos);
    EXPECT_NE(std::string(StartTimeNeeds).find("from 0 to below 86400"), std::string::npos);
    EXPECT_FALSE(isStartTimeOfDay(86400.0));
    // nextafter gives the largest double below 86400, so the two lines together pin the limit as
    // exclusive.
    EXPECT_TRUE(isStartTimeOfDay(std::nextafter(86400.0, 0.0)));
}

}  // namespace
}  // namespace quorvel
