// Writes the site's PNG icons, the window's icon enlarged: four digit pictures drawn by the
// game's own CLIPS command, in a 2 x 2 block on the Tank's black inside its magenta frame.
//   node quorvel-site-icons.js OUT-DIR
// It runs under node at build time, where the drawing command runs inside the program as it does
// on the page, so the icons need neither libpng nor a program to start.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/in_process_command_runner.h"
#include "machine/png_writer.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "services/program_end.h"

namespace {

using quorvel::Colour;

constexpr int IconSize = 64;
constexpr Colour Magenta = 5;
constexpr Colour Black = 0;
constexpr int Frame = 6;
constexpr int DigitSize = 25;

// The icon at IconSize x IconSize, laid out as the window's icon is: 4 5 over 6 5, a consecutive
// row below, as the game's rules would clear it. Empty when a digit picture cannot be drawn.
std::vector<Colour> drawIcon() {
    quorvel::PageMemory memory;
    quorvel::PageScreen screen(memory);
    quorvel::InProcessCommandRunner runner(screen, memory);
    std::vector<Colour> icon(IconSize * IconSize, Magenta);
    for (int y = Frame; y < IconSize - Frame; ++y)
        for (int x = Frame; x < IconSize - Frame; ++x)
            icon[y * IconSize + x] = Black;
    const std::array<const char*, 4> names{"FOUR#", "FIVE#", "SIX#", "FIVE#"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A page cleared to a colour the command never draws shows whether it drew at all.
        screen.fillBox(1, 1, DigitSize, DigitSize, 15);
        runner.runCommand(std::string("CLIPS /CLIP:") + names[i] + " /FC:00 /BGC:14");
        const auto page = screen.pagePixels(screen.drawingPage());
        if (page[0] == 15)
            return {};
        const int left = Frame + 1 + DigitSize * static_cast<int>(i % 2);
        const int top = Frame + 1 + DigitSize * static_cast<int>(i / 2);
        for (int row = 0; row < DigitSize; ++row)
            for (int column = 0; column < DigitSize; ++column)
                icon[(top + row) * IconSize + left + column] = page[row * 640 + column];
    }
    return icon;
}

// The icon enlarged by a whole factor and placed at (offset, offset) on a magenta square of the
// given size: the frame then runs on to the edges, as a maskable icon needs.
std::vector<Colour> enlarged(const std::vector<Colour>& icon, int size, int factor, int offset) {
    std::vector<Colour> out(static_cast<std::size_t>(size) * size, Magenta);
    for (int y = 0; y < IconSize * factor; ++y)
        for (int x = 0; x < IconSize * factor; ++x)
            out[(offset + y) * size + offset + x] = icon[(y / factor) * IconSize + x / factor];
    return out;
}

struct SiteIcon {
    const char* name;
    int size;
    int factor;
    int offset;
};

// The maskable icon keeps the picture inside the circle of 40 % of its size that every mask
// leaves whole: the black square's corners lie 184 pixels from the centre, within 204.8.
constexpr std::array<SiteIcon, 3> SiteIcons{{
    {"icon-192.png", 192, 3, 0},
    {"icon-512.png", 512, 8, 0},
    {"icon-maskable-512.png", 512, 5, 96},
}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-site-icons OUT-DIR\n");
        return 2;
    }
    const std::vector<Colour> icon = drawIcon();
    if (icon.empty()) {
        std::fprintf(stderr, "quorvel-site-icons: the digit pictures could not be drawn\n");
        return 1;
    }
    try {
        for (const SiteIcon& site : SiteIcons) {
            quorvel::writePalettePng(std::string(argv[1]) + "/" + site.name, site.size, site.size,
                                     enlarged(icon, site.size, site.factor, site.offset));
        }
    } catch (const quorvel::FatalError& failure) {
        std::fprintf(stderr, "quorvel-site-icons: %s\n", failure.what());
        return 1;
    }
    return 0;
}
