// Any argument list is either read into values in range, a request for the usage, or refused
// with one short printable line, by both drawing commands; NUL bytes split the arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "drawing_commands/options.h"

namespace {

void checkRefusal(const quorvel::drawing_commands::OptionError& error) {
    if (error.message.empty() || error.message.size() > 200)
        std::abort();
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    for (char c : error.message)
        if (c < 0x20 || c > 0x7e)
            std::abort();
}

bool isColour(int colour) {
    return colour >= 0 && colour <= 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The list starts with one empty word, so empty input gives a single empty argument, and two
    // NULs in a row give an empty one between them.
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    // The views point into the words, which must not change from here on.
    const std::vector<std::string_view> arguments(words.begin(), words.end());

    const auto stand = quorvel::drawing_commands::parseStandOptions(arguments);
    if (const auto* options = std::get_if<quorvel::drawing_commands::StandOptions>(&stand)) {
        // The parsed values have to lie within the limits that the refusal messages state, both
        // ends included.
        if (options->characterCode < 0 || options->characterCode > 255 || options->width < 1 ||
            options->width > 640 || options->height < 1 || options->height > 350 ||
            !isColour(options->foreground) || !isColour(options->background))
            std::abort();
    } else if (const auto* error = std::get_if<quorvel::drawing_commands::OptionError>(&stand)) {
        // A request for the usage matches neither branch and is checked further down.
        checkRefusal(*error);
    }

    const auto clips = quorvel::drawing_commands::parseClipsOptions(arguments);
    if (const auto* options = std::get_if<quorvel::drawing_commands::ClipsOptions>(&clips)) {
        if (options->digit < 0 || options->digit > 9 || !isColour(options->foreground) ||
            !isColour(options->background))
            std::abort();
    } else if (const auto* error = std::get_if<quorvel::drawing_commands::OptionError>(&clips)) {
        checkRefusal(*error);
    }

    // Only "/?" asks for the usage, and then both commands agree.
    const bool usage = std::holds_alternative<quorvel::drawing_commands::UsageRequest>(stand);
    // Aborting is how a broken rule is reported: the fuzzer records it as a crash and keeps the
    // input. Both parsers got the same arguments, so their answers can be compared directly.
    if (usage != std::holds_alternative<quorvel::drawing_commands::UsageRequest>(clips))
        std::abort();
    return 0;
}
