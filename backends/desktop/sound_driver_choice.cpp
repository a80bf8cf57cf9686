#include "backends/desktop/sound_driver_choice.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace quorvel::desktop {
namespace {

bool allDigits(std::string_view name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

// The name of a process that runs (at most 15 characters, as the kernel keeps it), or "" for one
// that has ended and waits to be reaped, or has gone. /proc/N/stat reads "N (name) S ...", where
// the name may hold anything but ends at the last ')', and S is the state.
std::string runningName(int folder, const char* process) {
    const std::string path = std::string(process) + "/stat";
    const int fd = openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[128];
    const ssize_t length = read(fd, text, sizeof text);
    close(fd);
    if (length <= 0)
        return {};
    const std::string_view stat(text, static_cast<std::size_t>(length));
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == stat.npos || close == stat.npos || close < open || close + 2 >= stat.size() ||
        stat[close + 2] == 'Z' || stat[close + 2] == 'X')
        return {};
    return std::string(stat.substr(open + 1, close - open - 1));
}

}  // namespace

std::string preferredSoundDriver(const std::string& processes, uid_t user) {
    DIR* listing = opendir(processes.c_str());
    if (listing == nullptr)
        return {};
    const int folder = dirfd(listing);
    bool pipeWirePulse = false;
    bool pulseAudio = false;
    while (const dirent* entry = readdir(listing)) {
        if (!allDigits(entry->d_name))
            continue;
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, 0) != 0 || status.st_uid != user)
            continue;
        const std::string name = runningName(folder, entry->d_name);
        pipeWirePulse = pipeWirePulse || name == "pipewire-pulse";
        pulseAudio = pulseAudio || name == "pulseaudio";
    }
    closedir(listing);
    return pipeWirePulse && !pulseAudio ? "pipewire" : "";
}

}  // namespace quorvel::desktop
