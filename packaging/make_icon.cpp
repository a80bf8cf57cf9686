// Makes the desktop icon from the game's own digit pictures: four of them in a 2 x 2 block on the
// Tank's black, inside its magenta frame. make_icon CLIPS-PATH OUTPUT.png
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "platform/program_end.h"

extern char** environ;

namespace {

constexpr int IconSize = 64;

bool drawDigit(const std::string& clips, int fd, const char* name) {
    std::string page = "QUORVEL_PAGE=/proc/self/fd/" + std::to_string(fd);
    std::string option = std::string("/CLIP:") + name;
    std::vector<char*> environment{page.data(), nullptr};
    std::string program = clips;
    std::string foreground = "/FC:00";
    std::string background = "/BGC:14";
    std::array<char*, 5> argv{program.data(), option.data(), foreground.data(), background.data(),
                              nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environment.data()) !=
        0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon CLIPS-PATH OUTPUT.png\n");
        return 2;
    }
    int fd = memfd_create("quorvel-icon-page", 0);
    if (fd < 0 || ftruncate(fd, quorvel::PageBytes) != 0) {
        std::perror("make_icon");
        return 1;
    }
    auto* page = static_cast<quorvel::Colour*>(
        mmap(nullptr, quorvel::PageBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (page == MAP_FAILED) {
        std::perror("make_icon");
        return 1;
    }
    std::vector<quorvel::Colour> icon(IconSize * IconSize, 5);
    for (int y = 6; y < IconSize - 6; ++y)
        for (int x = 6; x < IconSize - 6; ++x)
            icon[y * IconSize + x] = 0;
    // 4 5 over 6 5: a consecutive row below, as the game's rules would clear it.
    const std::array<const char*, 4> names{"FOUR#", "FIVE#", "SIX#", "FIVE#"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!drawDigit(argv[1], fd, names[i])) {
            std::fprintf(stderr, "make_icon: %s failed for %s\n", argv[1], names[i]);
            return 1;
        }
        const int left = 7 + 25 * static_cast<int>(i % 2);
        const int top = 7 + 25 * static_cast<int>(i / 2);
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 25; ++column)
                icon[(top + row) * IconSize + left + column] = page[row * 640 + column];
    }
    try {
        quorvel::writePalettePng(argv[2], IconSize, IconSize, icon);
    } catch (const quorvel::FatalError& failure) {
        std::fprintf(stderr, "make_icon: %s\n", failure.what());
        return 1;
    }
    return 0;
}
