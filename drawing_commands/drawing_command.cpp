/*
 * Carries one drawing command from its raw arguments to its exit status. The arguments are
 * gathered into a fixed array and passed through the command's `prepare` pointer, whose variant
 * result decides the rest. Usage and refusals are answered straight away, while a drawable request
 * goes on to open the page and reach drawPrepared, which picks the drawing function by the type
 * held.
 */
#include "drawing_commands/drawing_command.h"

#include <array>
#include <cerrno>

#include "drawing_commands/page_file.h"
#include "drawing_commands/page_geometry.h"
#include "drawing_commands/system_calls.h"

namespace quorvel::drawing_commands {
namespace {

constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

// A write may take only part of the text, so the part written is dropped and the rest tried again.
// The error number comes back negated in the result, and an interrupted write is simply repeated.
// Zero counts as failure, or the loop could spin forever.
bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const long written = system::write(descriptor, text.data(), text.size());
        if (written == -EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Builds a line such as "CLIPS: /FC: given more than once". The outcome of the write is ignored,
// so the caller's status stands even when standard error is closed.
int report(const DrawingCommand& command, std::string_view problem, int status) {
    FixedText<400> line(command.name);
    line.append(": ").append(problem).append('\n');
    writeAll(StandardError, line);
    return status;
}

// Returns a pointer into the environment itself, or null when the name is absent; "NAME=" gives an
// empty string instead.
const char* variable(char** environment, std::string_view name) {
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The size test keeps the index in range, and the '=' test stops a longer name that merely
        // begins with this one from matching.
        if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=')
            return *entry + name.size() + 1;
    }
    return nullptr;
}

// The arguments, kept in a fixed array. A command line longer than that is refused on the same
// grounds as the whole of it would be: more arguments than options always hold a repeated,
// unknown or stray one among the first few, found in order, so only "/?" needs looking for
// beyond them.
constexpr std::size_t MaxArguments = 32;
// The words are views of the argv strings, not copies.
struct Arguments {
    std::array<std::string_view, MaxArguments> words;
    std::size_t count = 0;
    std::span<const std::string_view> span() const { return {words.data(), count}; }
};

Arguments argumentsOf(int argc, char** argv) {
    Arguments arguments;
    // This pass covers the whole command line, even past the array's capacity, and reduces it to
    // the single word "/?".
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "/?") {
            arguments.words[0] = argv[i];
            arguments.count = 1;
            return arguments;
        }
    }
    for (int i = 1; i < argc && arguments.count < MaxArguments; ++i)
        arguments.words[arguments.count++] = argv[i];
    return arguments;
}

}  // namespace

bool drawPrepared(const Prepared& prepared, PagePixels page) {
    if (const auto* stand = std::get_if<StandOptions>(&prepared)) {
        drawStandCell(*stand, page);
        return true;
    }
    if (const auto* clips = std::get_if<ClipsOptions>(&prepared)) {
        drawClipsCell(*clips, page);
        return true;
    }
    return false;
}

int runDrawingCommand(const DrawingCommand& command, int argc, char** argv, char** environment) {
    const Arguments arguments = argumentsOf(argc, argv);
    const Prepared prepared = command.prepare(arguments.span());
    // Usage that was asked for goes to standard output, and failing to deliver it is a failure of
    // the run.
    if (std::holds_alternative<UsageRequest>(prepared))
        return writeAll(StandardOutput, command.usage) ? ExitDrawn : ExitWriteFailed;
    if (const auto* error = std::get_if<OptionError>(&prepared))
        return report(command, error->message, ExitBadRequest);

    // Reached only with a drawable request, so a bad command line is reported before any problem
    // with the page.
    auto page = PageFile::open(variable(environment, PageVariable));
    if (const auto* error = std::get_if<PageError>(&page))
        return report(command, *error, error->writeFailed ? ExitWriteFailed : ExitBadRequest);
    drawPrepared(prepared, std::get<PageFile>(page).pixels());
    return ExitDrawn;
}

}  // namespace quorvel::drawing_commands
