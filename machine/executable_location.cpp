/*
 * Follows Linux's link to the running program and climbs two levels, so /a/bin/x gives
 * /a/libexec/quorvel.
 */
#include "machine/executable_location.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

std::string drawingCommandsDirectory() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / "libexec" / "quorvel").string();
}

}  // namespace quorvel
