#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string scriptPath;
    std::optional<double> startSeconds;
    std::string printerPath = "quorvel-printer.txt";
    std::string tonesPath;
    // The desktop window.
    std::optional<int> scale;
    bool squarePixels = false;
    bool fullscreen = false;
    std::string recordPath;
    std::optional<int> volume;  // percent of the full level; the remembered one when absent
    bool focusPause = true;
    // Sharing and watching a recorded game.
    std::string shareSource;   // --share: print the link fragment of this recording
    std::string replaySource;  // --replay: a recording file, a code or a whole link
    // --export with --replay: files the replay is written to, headless, each by its name's ending.
    std::vector<std::string> exportPaths;
    // The arguments as given, for handing on to the window program.
    std::vector<std::string> arguments;
};

// Raised for a command line that cannot run; the message says why.
struct CommandLineError {
    std::string message;
};

// Reads the arguments after the program name. "--name value" and "--name=value" both work.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text that --help prints.
const char* usageText();

// The one line on standard error for a command line that cannot run: what is wrong, and where to
// look for what is right. The whole usage would bury the mistake.
std::string commandLineErrorText(const CommandLineError& error);

}  // namespace quorvel
