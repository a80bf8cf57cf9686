// Writes the desktop icon, the same picture the window shows as its icon, enlarged by a whole
// multiple so that every pixel stays a sharp square at the larger sizes desktops ask for.
//   make_icon CLIPS-PATH TIMES OUTPUT.png
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "backends/desktop/window_icon.h"
#include "machine/png_writer.h"
#include "services/program_end.h"

namespace {

// Each pixel of a square picture of the given side becomes a block of times x times pixels.
std::vector<quorvel::Colour> enlarged(const std::vector<quorvel::Colour>& picture, int side,
                                      int times) {
    const int largeSide = side * times;
    std::vector<quorvel::Colour> large(static_cast<std::size_t>(largeSide) * largeSide);
    for (int y = 0; y < largeSide; ++y)
        for (int x = 0; x < largeSide; ++x)
            large[y * largeSide + x] = picture[(y / times) * side + x / times];
    return large;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon CLIPS-PATH TIMES OUTPUT.png\n");
        return 2;
    }
    const std::string_view timesText = argv[2];
    int times = 0;
    const auto [end, error] =
        std::from_chars(timesText.data(), timesText.data() + timesText.size(), times);
    if (error != std::errc() || end != timesText.data() + timesText.size() || times < 1 ||
        times > 16) {
        std::fprintf(stderr, "make_icon: TIMES is a whole number from 1 to 16, not '%s'\n",
                     argv[2]);
        return 2;
    }
    const std::vector<quorvel::Colour> icon = quorvel::desktop::drawWindowIcon(argv[1]);
    if (icon.empty()) {
        std::fprintf(stderr, "make_icon: %s could not draw the digit pictures\n", argv[1]);
        return 1;
    }
    constexpr int Side = quorvel::desktop::WindowIconSize;
    try {
        quorvel::writePalettePng(argv[3], Side * times, Side * times, enlarged(icon, Side, times));
    } catch (const quorvel::FatalError& failure) {
        std::fprintf(stderr, "make_icon: %s\n", failure.what());
        return 1;
    }
    return 0;
}
