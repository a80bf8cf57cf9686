// Writes the desktop icon, the same picture the window shows as its icon.
//   make_icon CLIPS-PATH OUTPUT.png
#include <cstdio>

#include "backends/desktop/window_icon.h"
#include "machine/png_writer.h"
#include "services/program_end.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon CLIPS-PATH OUTPUT.png\n");
        return 2;
    }
    const std::vector<quorvel::Colour> icon = quorvel::desktop::drawWindowIcon(argv[1]);
    if (icon.empty()) {
        std::fprintf(stderr, "make_icon: %s could not draw the digit pictures\n", argv[1]);
        return 1;
    }
    try {
        quorvel::writePalettePng(argv[2], quorvel::desktop::WindowIconSize,
                                 quorvel::desktop::WindowIconSize, icon);
    } catch (const quorvel::FatalError& failure) {
        std::fprintf(stderr, "make_icon: %s\n", failure.what());
        return 1;
    }
    return 0;
}
