#include <gtest/gtest.h>

#include "app/command_line.h"

namespace quorvel {
namespace {

CommandLine parse(std::vector<std::string> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLineTest, ReadsHeadlessAndDesktopOptions) {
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
    EXPECT_EQ(desktop.arguments.size(), 9u);
    const CommandLine defaults = parse({});
    EXPECT_EQ(defaults.printerPath, "quorvel-printer.txt");
    EXPECT_EQ(defaults.volume, std::nullopt);
    EXPECT_TRUE(defaults.focusPause);
}

TEST(CommandLineTest, RejectsWhatCannotRun) {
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
        {"--scale", "2x"},
        {"--fullscreen=yes"},
        {"--volume", "101"},
        {"--volume", "-1"},
        {"--volume=loud"},
        {"--no-focus-pause=1"},
        {"--headless", "--script", "s", "--volume", "50"},
        {"-x"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(parse(arguments), CommandLineError) << ::testing::PrintToString(arguments);
    }
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

}  // namespace
}  // namespace quorvel
