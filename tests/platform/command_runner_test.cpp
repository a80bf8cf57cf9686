#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "machine/plain_command_words.h"
#include "page/page_screen.h"
#include "posix/posix_command_runner.h"
#include "tests/platform/process_end.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::endsSoon;
using testing::TemporaryFolder;

// Writes an executable shell script.
void writeCommand(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

class CommandRunnerTest : public ::testing::Test {
  protected:
    PageMemory memory;
    PageScreen screen{memory};
    TemporaryFolder tools;
};

TEST_F(CommandRunnerTest, TheCommandDrawsOnTheDrawingPageThroughQuorvelPage) {
    // The command writes colour 5 into the first byte of the page it was handed.
    writeCommand(
        tools.file("PAINT"),
        "[ \"$(stat -L -c %s \"$QUORVEL_PAGE\")\" = 224000 ] || exit 1\n"
        "printf '\\005' | dd of=\"$QUORVEL_PAGE\" bs=1 count=1 conv=notrunc 2>/dev/null\n");
    PosixCommandRunner runner(screen, memory, tools.path);
    screen.selectPages(1, 0);
    const auto version = screen.shownVersion();
    runner.runCommand("PAINT /X:1");
    EXPECT_EQ(memory.page(1)[0], 5);
    EXPECT_EQ(memory.page(0)[0], 0);
    EXPECT_EQ(screen.shownVersion(), version);  // the hidden page changed only
}

TEST_F(CommandRunnerTest, OurOwnDirectoryComesFirstOnPath) {
    TemporaryFolder other;
    writeCommand(other.file("PAINT"), "exit 0\n");
    writeCommand(
        tools.file("PAINT"),
        "printf '\\007' | dd of=\"$QUORVEL_PAGE\" bs=1 count=1 conv=notrunc 2>/dev/null\n");
    setenv("PATH", (other.path + ":" + getenv("PATH")).c_str(), 1);
    PosixCommandRunner runner(screen, memory, tools.path);
    runner.runCommand("PAINT");
    EXPECT_EQ(memory.page(0)[0], 7);
}

TEST_F(CommandRunnerTest, AMissingOrFailingCommandGoesUnnoticed) {
    PosixCommandRunner runner(screen, memory, tools.path);
    screen.fillBox(1, 1, 10, 10, 3);
    EXPECT_NO_THROW(runner.runCommand("NO-SUCH-COMMAND-HERE 2>/dev/null"));
    EXPECT_NO_THROW(runner.runCommand("exit 7"));
    EXPECT_EQ(memory.page(0)[0], 3);
}

TEST_F(CommandRunnerTest, ACommandCannotResizeThePage) {
    writeCommand(tools.file("GROW"),
                 "truncate -s 10 \"$QUORVEL_PAGE\" 2>/dev/null\n"
                 "truncate -s 999999 \"$QUORVEL_PAGE\" 2>/dev/null\nexit 0\n");
    PosixCommandRunner runner(screen, memory, tools.path);
    runner.runCommand("GROW");
    screen.fillBox(1, 1, 640, 350, 9);  // the whole mapping is still there
    EXPECT_EQ(memory.page(0)[PageBytes - 1], 9);
}

// The drawing commands read only the page; other lines run in the player's environment.
TEST_F(CommandRunnerTest, DrawingCommandsSeeOnlyPathAndThePage) {
    const std::string seen = tools.file("environment.txt");
    writeCommand(tools.file("STAND"), "env | cut -d= -f1 | sort > '" + seen + "'\n");
    writeCommand(tools.file("OTHER"), "env | cut -d= -f1 | sort > '" + seen + "'\n");
    setenv("QUORVEL_TEST_PLAYER_SETTING", "1", 1);
    PosixCommandRunner runner(screen, memory, tools.path);
    auto namesSeen = [&](std::string_view line) {
        runner.runCommand(line);
        std::ifstream file(seen);
        std::vector<std::string> names;
        for (std::string name; std::getline(file, name);) {
            // The names a shell sets for its script by itself.
            if (name != "PWD" && name != "OLDPWD" && name != "SHLVL" && name != "_")
                names.push_back(name);
        }
        return names;
    };

    EXPECT_EQ(namesSeen("STAND /CH:065 /SIZE:00100010"),
              (std::vector<std::string>{"PATH", "QUORVEL_PAGE"}));
    const std::vector<std::string> other = namesSeen("OTHER");
    EXPECT_NE(std::find(other.begin(), other.end(), "QUORVEL_TEST_PLAYER_SETTING"), other.end());
    unsetenv("QUORVEL_TEST_PLAYER_SETTING");
}

// A drawing command runs beside the game on the game's processor; the game gets all of its
// processors back afterwards, and other commands are never held to one.
TEST_F(CommandRunnerTest, OnlyDrawingCommandsAreKeptOnTheGamesProcessor) {
    const std::string seen = tools.file("processors.txt");
    const std::string report =
        "grep Cpus_allowed_list /proc/self/status | cut -f2 > '" + seen + "'\n";
    writeCommand(tools.file("STAND"), report);
    writeCommand(tools.file("OTHER"), report);
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    PosixCommandRunner runner(screen, memory, tools.path);
    auto processorsSeen = [&](std::string_view line) {
        runner.runCommand(line);
        std::string list;
        std::getline(std::ifstream(seen), list);
        return list;
    };

    const std::string drawing = processorsSeen("STAND /CH:065 /SIZE:00100010");
    EXPECT_EQ(drawing.find_first_of(",-"), std::string::npos) << drawing;
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    if (CPU_COUNT(&before) > 1) {
        EXPECT_NE(processorsSeen("OTHER").find_first_of(",-"), std::string::npos);
    }
}

// Our own commands on plain lines are started without a shell; anything the shell would treat
// specially still goes through it, so both kinds of line mean what they say.
TEST_F(CommandRunnerTest, PlainLinesAndShellLinesPassTheSameArguments) {
    const std::string record = tools.file("arguments.txt");
    writeCommand(tools.file("ARGS"), "printf '%s|' \"$@\" > '" + record + "'\n");
    PosixCommandRunner runner(screen, memory, tools.path);
    struct Case {
        const char* line;
        const char* arguments;
    };
    for (const Case& c : {Case{"ARGS /CLIP:ZERO# /FC:00 /BGC:14", "/CLIP:ZERO#|/FC:00|/BGC:14|"},
                          Case{"ARGS  /A:1 '/B 2'", "/A:1|/B 2|"}, Case{"ARGS /A #comment", "/A|"},
                          Case{"ARGS $((1+2))", "3|"}}) {
        runner.runCommand(c.line);
        EXPECT_EQ(testing::readFile(record), c.arguments) << c.line;
    }
}

// A command that never ends is ended after the time limit, and what any command leaves running
// is ended with it: nothing outlives its run.
TEST_F(CommandRunnerTest, NoCommandOutlivesItsRun) {
    const std::string pids = tools.file("pids.txt");
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"HANG",
         "sleep 60 &\necho $! > '" + pids + "'\necho $$ >> '" + pids + "'\nexec sleep 60\n"},
        {"LEAVE", "sleep 60 &\necho $! > '" + pids + "'\nexit 0\n"},
        {"DETACH", "(trap '' HUP TERM; sleep 60) &\necho $! > '" + pids + "'\n"},
    };
    PosixCommandRunner runner(screen, memory, tools.path, std::chrono::milliseconds(300));
    for (const Case& c : cases) {
        writeCommand(tools.file(c.name), c.body);
        runner.runCommand(c.name);
        std::ifstream file(pids);
        int pid = 0;
        int count = 0;
        while (file >> pid) {
            ++count;
            EXPECT_TRUE(endsSoon(pid)) << c.name << " left process " << pid << " running";
        }
        EXPECT_GT(count, 0) << c.name;
    }
}

// Bytes above 15 that a command leaves on the page keep their low four bits, the same on every
// backend: in a capture, in what a backend shows, and under an Xor put.
TEST_F(CommandRunnerTest, BytesThatAreNotColoursKeepTheirLowFourBits) {
    writeCommand(
        tools.file("PAINT"),
        "printf '\\377\\036\\020\\017' | dd of=\"$QUORVEL_PAGE\" conv=notrunc 2>/dev/null\n");
    PosixCommandRunner runner(screen, memory, tools.path);
    const std::vector<Colour> lowBits{15, 14, 0, 15};

    runner.runCommand("PAINT");
    Image captured;
    screen.captureImage(1, 1, 4, 1, captured);
    EXPECT_EQ(captured.pixels, lowBits);
    const auto shown = screen.shownPixels();
    EXPECT_EQ(std::vector<Colour>(shown.begin(), shown.begin() + 4), lowBits);

    runner.runCommand("PAINT");
    screen.putImage(1, 1, Image{4, 1, {1, 1, 1, 1}}, PutMode::Xor);
    const auto afterXor = screen.pagePixels(0);
    EXPECT_EQ(std::vector<Colour>(afterXor.begin(), afterXor.begin() + 4),
              (std::vector<Colour>{14, 15, 1, 14}));
}

// STAND and CLIPS come from the drawing commands' folder or not at all: neither a program of the
// same name on PATH nor one in the current directory (an empty PATH entry) is ever run, and the
// shell never looks in the current directory for any command.
TEST_F(CommandRunnerTest, DrawingCommandsAreNeverLookedUpOnPathNorInTheCurrentFolder) {
    TemporaryFolder stranger;
    const std::string marker = stranger.file("ran");
    for (const char* name : {"STAND", "CLIPS", "HELLO"})
        writeCommand(stranger.file(name), "touch '" + marker + "'\n");
    const std::string oldPath = getenv("PATH");
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(stranger.path);
    struct Case {
        std::string path;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> ours{"STAND /CH:065 /SIZE:00100010 /FC:14 /BGC:01",
                                        "CLIPS /CLIP:ONE# /FC:00 /BGC:14",
                                        "STAND '/CH:065' 2>/dev/null", "CLIPS;true"};
    std::vector<std::string> everything = ours;
    everything.push_back("HELLO 2>/dev/null");
    const Case cases[] = {
        {stranger.path + ":" + oldPath, ours},
        {oldPath + ":", everything},
        {":" + oldPath, everything},
        {oldPath + ":.:stranger", everything},
    };
    for (const Case& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        PosixCommandRunner runner(screen, memory, tools.path);
        for (const std::string& line : c.lines) {
            runner.runCommand(line);
            EXPECT_FALSE(std::filesystem::exists(marker)) << c.path << ": " << line;
            std::filesystem::remove(marker);
        }
    }
    std::filesystem::current_path(oldFolder);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(PlainWordsTest, OnlyLinesWithoutShellMeaningSplitIntoWords) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(plainCommandWords("STAND /CH:032 /SIZE:00100010 /FC:14 /BGC:01"),
              (Words{"STAND", "/CH:032", "/SIZE:00100010", "/FC:14", "/BGC:01"}));
    EXPECT_EQ(plainCommandWords("CLIPS /CLIP:NINE# /FC:00 /BGC:14"),
              (Words{"CLIPS", "/CLIP:NINE#", "/FC:00", "/BGC:14"}));
    for (const char* line :
         {"", " ", "STAND ", "STAND  /CH:1", "STAND /?", "STAND #x", "STAND;reboot", "STAND $HOME",
          "STAND >out", "STAND 'a'", "STAND\t/CH:1", "STAND *", "A=1 STAND", "STAND ~"}) {
        EXPECT_EQ(plainCommandWords(line), std::nullopt) << line;
    }
}

}  // namespace
}  // namespace quorvel
