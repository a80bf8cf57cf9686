/*
 * Carries one drawing command from its arguments to an exit status. The command's prepare yields a
 * usage request, an error or a finished cell, and only a cell goes on to the page file. Errors in
 * the options, in opening the page or in writing it reach stderr through report.
 */
#include "tools/drawing_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/page_file.h"
#include "tools/page_geometry.h"

namespace quorvel::tools {
namespace {

int report(const DrawingCommand& command, std::string_view problem, int status) {
    std::string line(command.name);
    line += ": ";
    line += problem;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    return status;
}

}  // namespace

int runDrawingCommand(const DrawingCommand& command, int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    Prepared prepared = command.prepare(arguments);
    if (std::holds_alternative<UsageRequest>(prepared)) {
        const std::string usage(command.usage);
        // stdout may be buffered, so a failed write can show up only at the flush; both results
        // decide the status.
        return std::fputs(usage.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? ExitWriteFailed
                                                                                 : ExitDrawn;
    }
    if (const auto* error = std::get_if<OptionError>(&prepared)) {
        return report(command, error->message, ExitBadRequest);
    }
    const Cell& cell = std::get<Cell>(prepared);

    // Opened only once the cell is ready, so a bad option leaves the page untouched. An unset
    // variable arrives as null, which open turns into an error text.
    auto page = PageFile::open(std::getenv(PageVariable));
    if (const auto* error = std::get_if<std::string>(&page)) {
        return report(command, *error, ExitBadRequest);
    }
    const std::string failure =
        std::get<PageFile>(page).writeTopLeft(cell.width, cell.height, cell.pixels);
    return failure.empty() ? ExitDrawn : report(command, failure, ExitWriteFailed);
}

}  // namespace quorvel::tools
