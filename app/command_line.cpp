/*
 * Turns the arguments after the program name into a CommandLine, or throws a CommandLineError that
 * says what is wrong. parseCommandLine first reads the options one by one, with the helpers above
 * it checking numbers, and then refuses combinations that do not go together. Because those tests
 * wait for the end of the loop, an option may stand before or after the one it needs.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "services/decimal_text.h"
#include "services/start_time.h"

namespace quorvel {

namespace {

double parseSeconds(const std::string& text) {
    // Text that is no decimal number becomes -1, which is outside the range the usage text gives,
    // so one test covers both unreadable and out-of-range times.
    const double value = parseDecimal(text).value_or(-1);
    if (!isStartTimeOfDay(value)) {
        throw CommandLineError{"--start-time needs " + std::string(StartTimeNeeds) + ", not '" +
                               text + "'"};
    }
    return value;
}

int parseScale(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit. "4x" reads 4 but leaves end at the x, so it is refused; empty text and numbers too
    // big for an int come back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16) {
        throw CommandLineError{"--scale needs a whole number from 1 to 16, not '" + text + "'"};
    }
    return value;
}

int parseVolume(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike the scale, 0 is a valid value here. "-5" reads as a number and fails the range test,
    // while "50%" fails because the % is left over.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 100) {
        throw CommandLineError{"--volume needs a whole number from 0 to 100, not '" + text + "'"};
    }
    return value;
}

}  // namespace

// The limits and defaults in this text are written by hand: keep them in step with parseScale,
// parseVolume, the defaults in CommandLine and the endings that kindOf accepts for --export.
const char* usageText() {
    return "usage: quorvel [--printer PATH] [--scale N] [--square-pixels] [--fullscreen]\n"
           "               [--volume N] [--no-focus-pause] [--record FILE]\n"
           "       quorvel --headless --script FILE [--start-time SECONDS] [--printer PATH]\n"
           "               [--tones PATH]\n"
           "       quorvel --replay SOURCE [--printer PATH] [window options]\n"
           "       quorvel --replay SOURCE --export FILE [--export FILE ...] [--square-pixels]\n"
           "               [--volume N] [--printer PATH] [--tones PATH]\n"
           "       quorvel --share FILE\n"
           "       quorvel --help | --version\n"
           "\n"
           "  --printer PATH       where printed forms go (default quorvel-printer.txt)\n"
           "  --scale N            starting window size from 1 to 16, a multiple of 640 x 480\n"
           "                       (of 640 x 350 with --square-pixels); by default the last\n"
           "                       size, or the largest that fits\n"
           "  --square-pixels      show each pixel square instead of the 4:3 monitor shape\n"
           "  --fullscreen         start on the full screen (F11 or Alt+Enter toggles)\n"
           "  --volume N           sound level from 0 to 100 (default the last one, or 100)\n"
           "  --no-focus-pause     keep playing when the window loses the keyboard\n"
           "  --record FILE        write the session as a recording\n"
           "  --replay SOURCE      watch a recorded game: a recording file, a replay code or a\n"
           "                       link holding #replay=CODE; Space pauses, Left and Right\n"
           "                       change the speed, Esc stops\n"
           "  --export FILE        with --replay: write the game without a window, far faster\n"
           "                       than real time, as FILE.gif (animated picture), FILE.wav\n"
           "                       (its sound), FILE.flac (the same sound, smaller), FILE.png\n"
           "                       (its last picture) or FILE.rec (the recording)\n"
           "  --share FILE         print #replay=CODE for a recording, to put after the\n"
           "                       address of any Quorvel site\n"
           "  --headless           run without window or sound, keys from a script\n"
           "  --script FILE        the headless script\n"
           "  --start-time SECONDS the virtual time of day at start, from 0 to below 86400\n"
           "                       (default 43200)\n"
           "  --tones PATH         log every tone played: start time, frequency, ticks\n";
}

// The text ends in a newline, which runCommandLine takes off again before printErrorLine, since
// that would show it as \x0a.
std::string commandLineErrorText(const CommandLineError& error) {
    return "quorvel: " + error.message + "; see quorvel --help\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    result.arguments = arguments;
    // Set by each option that belongs to the window, so that one test after the loop can refuse
    // them all with --headless.
    bool desktopOption = false;
    // Counts options, not arguments: "--share FILE" and "--share=FILE" both count as one.
    int options = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        ++options;
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, so later ones stay in the value:
        // "--replay=#replay=CODE" gives the name --replay and the value #replay=CODE. Short
        // options are not split.
        if (std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw CommandLineError{name + " needs a value"};
            // Moves the loop's own index on, so the value is not read again as an option. Call
            // this once per option, as a second call would take the next argument too.
            return arguments[++i];
        };
        auto flag = [&](bool& target) {
            if (inlineValue)
                throw CommandLineError{name + " takes no value"};
            target = true;
        };
        if (name == "--help" || name == "-h") {
            flag(result.help);
        } else if (name == "--version") {
            flag(result.version);
        } else if (name == "--headless") {
            flag(result.headless);
        } else if (name == "--script") {
            result.scriptPath = value();
        } else if (name == "--start-time") {
            result.startSeconds = parseSeconds(value());
        } else if (name == "--printer") {
            result.printerPath = value();
            if (result.printerPath.empty())
                throw CommandLineError{"--printer needs a path"};
        } else if (name == "--tones") {
            result.tonesPath = value();
        } else if (name == "--scale") {
            result.scale = parseScale(value());
            desktopOption = true;
        } else if (name == "--square-pixels") {
            flag(result.squarePixels);
            desktopOption = true;
        } else if (name == "--fullscreen") {
            flag(result.fullscreen);
            desktopOption = true;
        } else if (name == "--volume") {
            result.volume = parseVolume(value());
            desktopOption = true;
        } else if (name == "--no-focus-pause") {
            // flag can only set its target to true, and focusPause has to become false; the local
            // is there so that "--no-focus-pause=x" is still refused.
            bool noPause = false;
            flag(noPause);
            result.focusPause = false;
            desktopOption = true;
        } else if (name == "--record") {
            result.recordPath = value();
            desktopOption = true;
        } else if (name == "--replay") {
            // A non-empty source means the option was already given, which holds because an empty
            // value is refused below. Most other options let the last one win, and --export
            // collects its files.
            if (!result.replaySource.empty())
                throw CommandLineError{"--replay comes once"};
            result.replaySource = value();
            if (result.replaySource.empty())
                throw CommandLineError{"--replay needs a recording file, a code or a link"};
        } else if (name == "--export") {
            result.exportPaths.push_back(value());
            if (result.exportPaths.back().empty())
                throw CommandLineError{"--export needs a file"};
        } else if (name == "--share") {
            result.shareSource = value();
            if (result.shareSource.empty())
                throw CommandLineError{"--share needs a recording file"};
        } else {
            // Quotes the argument as typed, with any "=value" part that name has lost by now.
            throw CommandLineError{"unknown option '" + arguments[i] + "'"};
        }
    }
    // Help and version skip the combination tests, but not the errors of the loop: "--help --scale
    // 99" still throws.
    if (result.help || result.version)
        return result;
    if (!result.shareSource.empty()) {
        if (options != 1)
            throw CommandLineError{"--share goes alone"};
        return result;
    }
    if (!result.exportPaths.empty() && result.replaySource.empty())
        throw CommandLineError{"--export goes with --replay"};
    if (!result.replaySource.empty()) {
        // startSeconds is tested for being present, not for its value, so "--start-time 0" counts
        // as given.
        if (result.headless || !result.scriptPath.empty() || result.startSeconds)
            throw CommandLineError{"--replay plays its own recording: it takes no script"};
        if (!result.recordPath.empty())
            throw CommandLineError{"--record does not go with --replay"};
        // --square-pixels and --volume are let through, since they shape the exported picture and
        // sound.
        if (!result.exportPaths.empty() &&
            (result.scale || result.fullscreen || !result.focusPause)) {
            throw CommandLineError{"--export writes files without a window: no window options"};
        }
        if (result.exportPaths.empty() && !result.tonesPath.empty())
            throw CommandLineError{"--tones goes with --headless or --export"};
        return result;
    }
    if (result.headless) {
        if (result.scriptPath.empty())
            throw CommandLineError{"--headless needs --script FILE"};
        // Besides the look of the window this covers --volume, --no-focus-pause and --record.
        if (desktopOption)
            throw CommandLineError{"window options do not go with --headless"};
    } else if (!result.scriptPath.empty() || result.startSeconds || !result.tonesPath.empty()) {
        throw CommandLineError{"--script, --start-time and --tones go with --headless"};
    }
    return result;
}

}  // namespace quorvel
