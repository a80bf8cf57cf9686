// Writes the page's table of key numbers as a JavaScript module, from web_keys.h, so that the
// numbers the page sends are the ones this program reads:
//   node quorvel-page-keys.js > web_keys.mjs
// The site's assembly (assemble_site.mjs) runs it under node and bundles its module with the
// page's own.
#include <cstdio>
#include <string>

#include "backends/web/web_keys.h"

namespace {

std::string constant(const char* name, int value) {
    return std::string("export const ") + name + " = " + std::to_string(value) + ";\n";
}

std::string pageKeysModule() {
    using namespace quorvel::web;
    std::string module =
        "// Written by quorvel-page-keys from web_keys.h: the numbers the page sends for keys.\n";
    module += "export const PageKeys = {";
    for (const PageKey& key : PageKeys) {
        module += key.name;
        module += ": " + std::to_string(key.code) + (&key == &PageKeys.back() ? "" : ", ");
    }
    module += "};\n";
    module += constant("BreakCode", BreakCode);
    module += constant("PauseWantedCode", PauseWantedCode);
    module += constant("PauseForgottenCode", PauseForgottenCode);
    module += constant("RepeatFlag", RepeatFlag);
    return module;
}

}  // namespace

int main() {
    const std::string module = pageKeysModule();
    return std::fwrite(module.data(), 1, module.size(), stdout) == module.size() ? 0 : 1;
}
