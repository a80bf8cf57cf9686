#include "backends/desktop/window_icon.h"

#include <array>
#include <exception>

#include "page/page_memory.h"
#include "page/page_screen.h"

namespace quorvel::desktop {

std::vector<Colour> drawWindowIcon(const std::string& clipsPath,
                                   std::chrono::milliseconds timeLimit) {
    const std::size_t slash = clipsPath.rfind('/');
    if (slash == std::string::npos || slash + 1 == clipsPath.size())
        return {};
    constexpr Colour Magenta = 5;
    constexpr Colour Black = 0;
    constexpr int Frame = 6;
    std::vector<Colour> icon(WindowIconSize * WindowIconSize, Magenta);
    for (int y = Frame; y < WindowIconSize - Frame; ++y)
        for (int x = Frame; x < WindowIconSize - Frame; ++x)
            icon[y * WindowIconSize + x] = Black;
    try {
        // Pages of their own, so the game's two pages stay as they are.
        PageMemory memory;
        PageScreen screen(memory);
        PosixCommandRunner runner(screen, memory, clipsPath.substr(0, slash), timeLimit);
        const std::string command = clipsPath.substr(slash + 1);
        // 4 5 over 6 5: a consecutive row below, as the game's rules would clear it.
        const std::array<const char*, 4> names{"FOUR#", "FIVE#", "SIX#", "FIVE#"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            runner.runCommand(command + " /CLIP:" + names[i] + " /FC:00 /BGC:14");
            if (!runner.lastCommandSucceeded())
                return {};
            const std::span<const Colour, PageBytes> page = screen.pagePixels(0);
            const int left = Frame + 1 + 25 * static_cast<int>(i % 2);
            const int top = Frame + 1 + 25 * static_cast<int>(i / 2);
            for (int row = 0; row < 25; ++row)
                for (int column = 0; column < 25; ++column)
                    icon[(top + row) * WindowIconSize + left + column] = page[row * 640 + column];
        }
    } catch (const std::exception&) {
        // No page memory or no way to start a program: a window without its own icon.
        return {};
    }
    return icon;
}

}  // namespace quorvel::desktop
