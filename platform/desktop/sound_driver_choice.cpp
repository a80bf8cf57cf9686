/*
 * Looks through a process listing such as /proc for the sound servers of one user and answers with
 * a driver name or an empty string. Folder names, owners and process names are checked in that
 * order, all relative to the one open directory.
 */
#include "platform/desktop/sound_driver_choice.h"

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

// The process's name, as the kernel keeps it (at most 15 characters), or "".
std::string nameOf(int folder, const char* process) {
    const std::string path = std::string(process) + "/comm";
    const int fd = openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[32];
    const ssize_t length = read(fd, text, sizeof text);
    close(fd);
    if (length <= 0)
        return {};
    std::string name(text, static_cast<std::size_t>(length));
    if (name.back() == '\n')
        name.pop_back();
    return name;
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
        // A process can end between the listing and this call, which then fails, and the entry is
        // passed over.
        if (fstatat(folder, entry->d_name, &status, 0) != 0 || status.st_uid != user)
            continue;
        const std::string name = nameOf(folder, entry->d_name);
        // The name has 14 characters, so the kernel's limit of 15 does not cut it.
        pipeWirePulse = pipeWirePulse || name == "pipewire-pulse";
        pulseAudio = pulseAudio || name == "pulseaudio";
    }
    closedir(listing);
    // With both servers running, or neither, the answer is empty.
    return pipeWirePulse && !pulseAudio ? "pipewire" : "";
}

}  // namespace quorvel::desktop
