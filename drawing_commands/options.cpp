/*
 * Turns argument words into numeric options, a usage request or a single refusal. collectValues
 * matches words to option names and rejects faults of form; the parse functions then pass each
 * value to its check, and take stores the number or stops the chain at the first error. Values
 * stay views of the caller's text until they are checked, whereas the results hold only numbers or
 * a message in its own buffer.
 */
#include "drawing_commands/options.h"

#include <array>
#include <cstddef>
#include <optional>

#include "drawing_commands/page_geometry.h"
#include "drawing_commands/quoted_text.h"

namespace quorvel::drawing_commands {
namespace {

constexpr int MaxColour = 15;
constexpr int MaxCharacterCode = 255;
// Limits how much of an overlong number is echoed, so the end of the message still fits its fixed
// buffer.
constexpr std::size_t MaxShownDigits = 32;

// The position in this array is the digit itself, so the order must not change.
constexpr std::array<std::string_view, 10> PictureNames{
    "ZERO#", "ONE#", "TWO#", "THREE#", "FOUR#", "FIVE#", "SIX#", "SEVEN#", "EIGHT#", "NINE#",
};

constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are needed before the loop, which indexes both texts with one counter.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Empty text is not a number; checkColour relies on this when it takes the last character.
    return !text.empty();
}

// Only called on at most a few digits, so it cannot overflow.
constexpr int decimalValue(std::string_view digits) {
    // The longest text passed in is four digits, half of a SIZE value, so the result is at most
    // 9999.
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// "/NAME: " and the problem; the parts a refusal puts together follow it.
OptionError errorFor(std::string_view optionName, std::string_view problem = {}) {
    OptionError error;
    error.message.append('/').append(optionName).append(": ").append(problem);
    return error;
}

// The refusal begun in `error`, then the user's text in quotes, then the rest of the problem.
OptionError withQuoted(OptionError error, std::string_view text, std::string_view rest) {
    appendQuoted(error.message, text);
    error.message.append(rest);
    return error;
}

// A checked value, or the error to report.
using Checked = std::variant<int, OptionError>;

// Any number of leading zeros is accepted: "007" is colour 7, while "016" is cut to "16" and
// refused.
Checked checkColour(std::string_view name, std::string_view value) {
    if (!allDigits(value)) {
        return withQuoted(errorFor(name), value, " is not a colour number (0 to 15)");
    }
    const auto firstSignificant = value.find_first_not_of('0');
    // A value of zeros alone has no significant digit, so its last zero is kept: "000" becomes
    // "0".
    const std::string_view significant = firstSignificant == std::string_view::npos
                                             ? value.substr(value.size() - 1)
                                             : value.substr(firstSignificant);
    // The length is tested first, so a very long number is refused without being converted, which
    // could overflow.
    if (significant.size() > 2 || decimalValue(significant) > MaxColour) {
        OptionError error = errorFor(name, "colour ");
        error.message.append(significant.substr(0, MaxShownDigits));
        if (significant.size() > MaxShownDigits) {
            error.message.append("...");
        }
        error.message.append(" is outside 0 to 15");
        return error;
    }
    return decimalValue(significant);
}

// Exactly three digits are required: "065" is code 65, "65" is refused for its form and "256" for
// its range.
Checked checkCharacterCode(std::string_view name, std::string_view value) {
    if (value.size() != 3 || !allDigits(value)) {
        return withQuoted(errorFor(name), value, " is not a three-digit character code");
    }
    const int code = decimalValue(value);
    if (code > MaxCharacterCode) {
        OptionError error = errorFor(name, "character code ");
        error.message.appendNumber(code).append(" is outside 0 to 255");
        return error;
    }
    return code;
}

Checked checkSizePart(std::string_view name, std::string_view what, int value, int limit) {
    // Both ends are allowed. Zero can get here, since "0000" is well-formed digits.
    if (value < 1 || value > limit) {
        OptionError error = errorFor(name, what);
        error.message.append(' ')
            .appendNumber(value)
            .append(" is outside 1 to ")
            .appendNumber(limit);
        return error;
    }
    return value;
}

Checked checkPictureName(std::string_view name, std::string_view value) {
    for (std::size_t digit = 0; digit < PictureNames.size(); ++digit) {
        if (equalsIgnoringCase(value, PictureNames[digit])) {
            return static_cast<int>(digit);
        }
    }
    return withQuoted(errorFor(name, "unknown picture "), value, " (ZERO# to NINE#)");
}

// Sorts the arguments into one value per named option, in the order of the names; finds every
// problem that does not depend on what the values mean.
template <std::size_t N>
std::variant<std::array<std::string_view, N>, UsageRequest, OptionError> collectValues(
    std::span<const std::string_view> arguments, const std::array<std::string_view, N>& names) {
    // A separate pass comes first so that "/?" wins even when a faulty argument stands before it.
    for (std::string_view argument : arguments) {
        if (argument == "/?") {
            return UsageRequest{};
        }
    }
    // The optional tells an option that was not given from one given with an empty value. "/FC:"
    // is stored as empty text and refused later by the colour check.
    std::array<std::optional<std::string_view>, N> values;
    for (std::string_view argument : arguments) {
        if (argument.empty() || argument.front() != '/') {
            return withQuoted(OptionError{"unexpected argument "}, argument,
                              " (options look like /NAME:value)");
        }
        // Only the first colon separates, so later ones stay in the value. For "/fc:7" the colon
        // is at 3 and the name is the two characters after the slash. The slash is known to be at
        // 0, so the colon is at 1 or later and `colon - 1` cannot wrap.
        const auto colon = argument.find(':');
        const std::string_view name =
            argument.substr(1, colon == argument.npos ? argument.npos : colon - 1);
        std::size_t index = 0;
        while (index < N && !equalsIgnoringCase(name, names[index])) {
            ++index;
        }
        // Tested before the missing colon, so a bare unknown name is reported as unknown and not
        // as lacking a value.
        if (index == N) {
            return withQuoted(OptionError{"unknown option "}, argument.substr(0, colon), "");
        }
        if (colon == argument.npos) {
            OptionError error = errorFor(names[index], "has no value (write /");
            error.message.append(names[index]).append(":value)");
            return error;
        }
        // A repeat is refused even when both values are the same.
        if (values[index]) {
            return errorFor(names[index], "given more than once");
        }
        values[index] = argument.substr(colon + 1);
    }
    std::array<std::string_view, N> result;
    // Runs in the order of the names, so with several options missing the first in that list is
    // reported, whatever order the user typed.
    for (std::size_t i = 0; i < N; ++i) {
        if (!values[i]) {
            return errorFor(names[i], "option missing");
        }
        result[i] = *values[i];
    }
    return result;
}

// Moves a checked value into `target`, or its error into `error`; lets the checks chain.
bool take(Checked checked, int& target, std::optional<OptionError>& error) {
    // False means `error` has been set, so callers may dereference it after a failed chain. Joined
    // with ||, the calls stop at the first failure and leave later targets alone.
    if (auto* problem = std::get_if<OptionError>(&checked)) {
        error = *problem;
        return false;
    }
    target = std::get<int>(checked);
    return true;
}

}  // namespace

ParseResult<StandOptions> parseStandOptions(std::span<const std::string_view> arguments) {
    // The indexes used below follow this order, so a name moved here needs its values index moved
    // too.
    constexpr std::array<std::string_view, 4> Names{"CH", "SIZE", "FC", "BGC"};
    auto collected = collectValues(arguments, Names);
    if (auto* usage = std::get_if<UsageRequest>(&collected)) {
        return *usage;
    }
    if (auto* error = std::get_if<OptionError>(&collected)) {
        return *error;
    }
    // The usage and error cases have returned, so the variant must hold the array.
    const auto& values = std::get<0>(collected);

    StandOptions options;
    std::optional<OptionError> error;
    const std::string_view size = values[1];
    // Worked out here but acted on only after the character code, so a bad CH is reported ahead of
    // a bad SIZE.
    const bool sizeWellFormed = size.size() == 8 && allDigits(size);
    if (!take(checkCharacterCode(Names[0], values[0]), options.characterCode, error)) {
        return *error;
    }
    if (!sizeWellFormed) {
        return withQuoted(errorFor(Names[1]), size, " is not eight digits wwwwhhhh");
    }
    // The form check above guarantees eight digits, so both halves exist: "00250040" is width 25
    // and height 40.
    if (!take(checkSizePart(Names[1], "width", decimalValue(size.substr(0, 4)), PageWidth),
              options.width, error) ||
        !take(checkSizePart(Names[1], "height", decimalValue(size.substr(4)), PageHeight),
              options.height, error) ||
        !take(checkColour(Names[2], values[2]), options.foreground, error) ||
        !take(checkColour(Names[3], values[3]), options.background, error)) {
        return *error;
    }
    return options;
}

ParseResult<ClipsOptions> parseClipsOptions(std::span<const std::string_view> arguments) {
    constexpr std::array<std::string_view, 3> Names{"CLIP", "FC", "BGC"};
    auto collected = collectValues(arguments, Names);
    if (auto* usage = std::get_if<UsageRequest>(&collected)) {
        return *usage;
    }
    if (auto* error = std::get_if<OptionError>(&collected)) {
        return *error;
    }
    const auto& values = std::get<0>(collected);

    ClipsOptions options;
    std::optional<OptionError> error;
    // Checks run in the order of the names, so a bad picture name is reported before a bad colour.
    if (!take(checkPictureName(Names[0], values[0]), options.digit, error) ||
        !take(checkColour(Names[1], values[1]), options.foreground, error) ||
        !take(checkColour(Names[2], values[2]), options.background, error)) {
        return *error;
    }
    return options;
}

}  // namespace quorvel::drawing_commands
