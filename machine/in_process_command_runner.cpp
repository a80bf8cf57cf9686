/*
 * Carries a command line from text to pixels within the calling process: it is split into words,
 * the first selects a command, and that command parses the rest. A usage request or an option
 * error ends as text on a standard stream with the page untouched, and other results go on to be
 * drawn.
 */
#include "machine/in_process_command_runner.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "drawing_commands/clips_command.h"
#include "drawing_commands/stand_command.h"
#include "machine/plain_command_words.h"
#include "machine/standard_stream.h"
#include "page/page_memory.h"
#include "page/page_screen.h"

namespace quorvel {

namespace {

const drawing_commands::DrawingCommand* drawingCommandNamed(std::string_view name) {
    for (const drawing_commands::DrawingCommand* command :
         {&drawing_commands::Stand, &drawing_commands::Clips}) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

}  // namespace

void InProcessCommandRunner::runCommand(std::string_view commandLine) {
    const std::optional<std::vector<std::string>> words = plainCommandWords(commandLine);
    if (!words)
        return;
    const drawing_commands::DrawingCommand* command = drawingCommandNamed(words->front());
    if (command == nullptr)
        return;
    // These views borrow the strings in words, which must stay alive and unchanged while they are
    // used. The command's own name is left out.
    const std::vector<std::string_view> arguments(words->begin() + 1, words->end());
    const drawing_commands::Prepared prepared = command->prepare(arguments);

    // What the command would print goes where its output would have gone, in one write as the
    // command's own would be.
    if (std::holds_alternative<drawing_commands::UsageRequest>(prepared)) {
        writeStandardStream(STDOUT_FILENO, command->usage);
        return;
    }
    if (const auto* error = std::get_if<drawing_commands::OptionError>(&prepared)) {
        writeStandardStream(STDERR_FILENO,
                            std::string(command->name) + ": " + std::string(error->message) + "\n");
        return;
    }
    // One reading of the page number serves both drawing and reporting, so the screen is told of
    // the page that was really written, and only when drawPrepared returns true.
    const int page = screen_.drawingPage();
    if (drawing_commands::drawPrepared(prepared, memory_.page(page)))
        screen_.notePageWritten(page);
}

}  // namespace quorvel
