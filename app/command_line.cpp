/*
 * Turns the argument words into a CommandLine in one left-to-right pass, then checks the options
 * against each other once all of them are known. The number parsers and the pass report a bad word
 * by throwing CommandLineError, so a caller gets a complete result or none. A separate function
 * shapes that error into the line the user sees. Nothing here opens a file or prints.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/decimal_text.h"

namespace quorvel {

namespace {

double parseSeconds(const std::string& text) {
    // Text without a readable value becomes -1 and fails the same range check as a negative
    // number, so one message covers both.
    const double value = parseDecimal(text).value_or(-1);
    if (value < 0 || value >= 86400) {
        throw CommandLineError{"--start-time needs seconds from 0 to below 86400, not '" + text +
                               "'"};
    }
    return value;
}

int parseScale(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "4x"
    // yields 4 but stops at the x and is refused. Empty text and overflow come back as errors.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16) {
        throw CommandLineError{"--scale needs a whole number from 1 to 16, not '" + text + "'"};
    }
    return value;
}

int parseVolume(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike the scale, 0 is accepted here. "50%" is refused because the percent sign is left
    // unread.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 100) {
        throw CommandLineError{"--volume needs a whole number from 0 to 100, not '" + text + "'"};
    }
    return value;
}

}  // namespace

const char* usageText() {
    return "usage: quorvel [--printer PATH] [--scale N] [--square-pixels] [--fullscreen]\n"
           "               [--volume N] [--no-focus-pause] [--record FILE]\n"
           "       quorvel --headless --script FILE [--start-time SECONDS] [--printer PATH]\n"
           "               [--tones PATH]\n"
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
           "  --record FILE        write the session as a headless script\n"
           "  --headless           run without window or sound, keys from a script\n"
           "  --script FILE        the headless script\n"
           "  --start-time SECONDS the virtual time of day at start, from 0 to below 86400\n"
           "                       (default 43200)\n"
           "  --tones PATH         log every tone played: start time, frequency, ticks\n";
}

std::string commandLineErrorText(const CommandLineError& error) {
    // A caller that passes this to printErrorLine must take off the newline first, or it would
    // show as \x0a.
    return "quorvel: " + error.message + "; see quorvel --help\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    result.arguments = arguments;
    // Options may come in any order, so a clash with --headless can only be judged after the loop.
    bool desktopOption = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits: "--printer=a=b" gives the value "a=b".
        if (std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Call this at most once per option: without an inline value it moves i on, so the loop
        // skips the word it took. That word is taken even when it looks like an option.
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw CommandLineError{name + " needs a value"};
            return arguments[++i];
        };
        // Refuses "--fullscreen=no" instead of quietly turning the option on.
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
            // This option clears a field, so flag gets a throwaway target and serves only to
            // refuse an inline value.
            bool noPause = false;
            flag(noPause);
            result.focusPause = false;
            desktopOption = true;
        } else if (name == "--record") {
            result.recordPath = value();
            desktopOption = true;
        } else {
            // Shows the whole word, inline value included; i still points at it because value()
            // was not called.
            throw CommandLineError{"unknown option '" + arguments[i] + "'"};
        }
    }
    // Help and version skip the combination checks, so "--headless --help" works without a script,
    // but a malformed option has already thrown.
    if (result.help || result.version)
        return result;
    if (result.headless) {
        if (result.scriptPath.empty())
            throw CommandLineError{"--headless needs --script FILE"};
        if (desktopOption)
            throw CommandLineError{"window options do not go with --headless"};
    } else if (!result.scriptPath.empty() || result.startSeconds || !result.tonesPath.empty()) {
        // The start time is tested for presence, not value, so "--start-time 0" is refused here
        // too.
        throw CommandLineError{"--script, --start-time and --tones go with --headless"};
    }
    return result;
}

}  // namespace quorvel
