// Any argument list either parses or is refused with a reason; NUL bytes split the arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    try {
        quorvel::CommandLine line = quorvel::parseCommandLine(arguments);
        if (line.headless && !line.help && !line.version && line.scriptPath.empty())
            std::abort();
    } catch (const quorvel::CommandLineError& error) {
        if (error.message.empty())
            std::abort();
    }
    return 0;
}
