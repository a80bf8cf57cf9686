#include "backends/desktop/announcing_printer.h"

#include <climits>
#include <cstdlib>

namespace quorvel::desktop {

namespace {

// The path as the player can find it from anywhere; as given when it cannot be resolved.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

void AnnouncingPrinter::printLine(std::string_view text) {
    printer_.printLine(text);
    if (text == "\f") {
        std::fprintf(output_, "quorvel: printed to %s\n", absolute(path_).c_str());
        std::fflush(output_);
    }
}

}  // namespace quorvel::desktop
