// Any text either parses as a headless script or is refused with a located reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        quorvel::scripts::Script script = quorvel::scripts::parseScript(text, "fuzz");
        for (const auto& command : script.commands) {
            if (const auto* keys = std::get_if<quorvel::scripts::QueueKeys>(&command)) {
                // Every key string is whole: an extended key never lacks its scan code.
                std::string_view rest = keys->keys;
                if (rest.empty())
                    std::abort();
                while (!rest.empty()) {
                    const std::string_view key = quorvel::scripts::firstKey(rest);
                    if (key.empty() || (key[0] == '\0' && key.size() != 2))
                        std::abort();
                    rest.remove_prefix(key.size());
                }
            }
        }
    } catch (const quorvel::scripts::ScriptError& error) {
        if (!std::string_view(error.message).starts_with("fuzz:"))
            std::abort();
    }
    return 0;
}
