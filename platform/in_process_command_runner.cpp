/*
 * Runs a drawing command as a function call in this process, where PosixCommandRunner would start
 * a program. The line is split by that class's own plainWords, the first word picks the command,
 * and prepare turns the rest into a usage request, an option error or something to draw. A line
 * that gives no words or names no known command does nothing.
 */
#include "platform/in_process_command_runner.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/posix_command_runner.h"
#include "tools/clips_command.h"
#include "tools/stand_command.h"

namespace quorvel {

namespace {

const tools::DrawingCommand* drawingCommandNamed(std::string_view name) {
    for (const tools::DrawingCommand* command : {&tools::Stand, &tools::Clips}) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

}  // namespace

void InProcessCommandRunner::runCommand(std::string_view commandLine) {
    const std::optional<std::vector<std::string>> words =
        PosixCommandRunner::plainWords(commandLine);
    if (!words)
        return;
    const tools::DrawingCommand* command = drawingCommandNamed(words->front());
    if (command == nullptr)
        return;
    // These are views into words, which must stay alive while they are used.
    const std::vector<std::string_view> arguments(words->begin() + 1, words->end());
    const tools::Prepared prepared = command->prepare(arguments);

    // What the command would print goes where its output would have gone.
    if (std::holds_alternative<tools::UsageRequest>(prepared)) {
        std::fputs(std::string(command->usage).c_str(), stdout);
        return;
    }
    if (const auto* error = std::get_if<tools::OptionError>(&prepared)) {
        const std::string_view message = error->message;
        std::fprintf(stderr, "%s: %.*s\n", std::string(command->name).c_str(),
                     static_cast<int>(message.size()), message.data());
        return;
    }
    const int page = screen_.drawingPage();
    // The drawing goes straight into page memory, so the screen is told separately, and only when
    // drawPrepared returns true.
    if (tools::drawPrepared(prepared, memory_.page(page)))
        screen_.notePageWritten(page);
}

}  // namespace quorvel
