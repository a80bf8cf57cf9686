/*
 * Draws four digits by running an external program once for each and copies them into a framed
 * square of colour indices. The program writes into a memory file that this process has mapped for
 * reading, so the pixels arrive without a pipe or a file on disk. Each run is waited for before
 * the page is read, and a failure at any step gives an empty result.
 */
#include "platform/desktop/window_icon.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/page_memory.h"

namespace quorvel::desktop {

namespace {

// A page file of its own, so the game's two pages stay as they are.
class ScratchPage {
  public:
    ScratchPage() {
        descriptor_ = memfd_create("quorvel-icon-page", MFD_CLOEXEC);
        // A new memory file has length zero, and reading a mapping beyond the end of its file
        // raises SIGBUS, so it is sized first.
        if (descriptor_ < 0 || ftruncate(descriptor_, PageBytes) != 0)
            return;
        // The mapping has to be shared for the child's writes to show up here.
        void* mapped = mmap(nullptr, PageBytes, PROT_READ, MAP_SHARED, descriptor_, 0);
        if (mapped != MAP_FAILED)
            pixels_ = static_cast<const Colour*>(mapped);
    }
    ~ScratchPage() {
        if (pixels_ != nullptr)
            munmap(const_cast<Colour*>(pixels_), PageBytes);
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    // A copy would unmap the page and close the descriptor a second time.
    ScratchPage(const ScratchPage&) = delete;
    ScratchPage& operator=(const ScratchPage&) = delete;

    bool usable() const { return pixels_ != nullptr; }
    int descriptor() const { return descriptor_; }
    Colour at(int column, int row) const { return pixels_[row * 640 + column]; }

  private:
    int descriptor_ = -1;
    const Colour* pixels_ = nullptr;
};

constexpr int CommandPageDescriptor = 3;

bool drawDigit(const std::string& clipsPath, const ScratchPage& page, const char* name) {
    std::string program = clipsPath;
    std::string option = std::string("/CLIP:") + name;
    std::string foreground = "/FC:00";
    std::string background = "/BGC:14";
    std::array<char*, 5> argv{program.data(), option.data(), foreground.data(), background.data(),
                              nullptr};
    std::string variable = "QUORVEL_PAGE=/proc/self/fd/" + std::to_string(CommandPageDescriptor);
    // This is the child's whole environment; it inherits no other variable.
    std::array<char*, 2> environment{variable.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, page.descriptor(), CommandPageDescriptor);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<Colour> drawWindowIcon(const std::string& clipsPath) {
    ScratchPage page;
    if (!page.usable())
        return {};
    constexpr Colour Magenta = 5;
    constexpr Colour Black = 0;
    constexpr int Frame = 6;
    std::vector<Colour> icon(WindowIconSize * WindowIconSize, Magenta);
    for (int y = Frame; y < WindowIconSize - Frame; ++y)
        for (int x = Frame; x < WindowIconSize - Frame; ++x)
            icon[y * WindowIconSize + x] = Black;
    // 4 5 over 6 5: a consecutive row below, as the game's rules would clear it.
    const std::array<const char*, 4> names{"FOUR#", "FIVE#", "SIX#", "FIVE#"};
    // One page serves all four digits, so each is copied out before the next run.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!drawDigit(clipsPath, page, names[i]))
            return {};
        // Inside the frame are 64 - 2 * 6 = 52 pixels: two cells of 25 and a black line on either
        // side. The cells start at 7 and 32 and end at 56; i = 3 gives left = 32 and top = 32.
        const int left = Frame + 1 + 25 * static_cast<int>(i % 2);
        const int top = Frame + 1 + 25 * static_cast<int>(i / 2);
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 25; ++column)
                icon[(top + row) * WindowIconSize + left + column] = page.at(column, row);
    }
    return icon;
}

}  // namespace quorvel::desktop
