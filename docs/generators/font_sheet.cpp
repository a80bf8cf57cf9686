// Draws every character image and digit picture that start-up builds, at their own size and
// enlarged, into one PNG: font_sheet OUTPUT.png [DRAWING-COMMANDS-DIRECTORY]
#include <cstdio>
#include <string>

#include "backends/headless/headless_machine.h"
#include "machine/executable_location.h"
#include "machine/png_writer.h"
#include "program/program_drawing.h"
#include "services/program_end.h"

namespace quorvel {
namespace {

// Puts an image scaled up by a whole factor, pixel by pixel, with fillBox.
void putEnlarged(Screen& screen, const Image& image, int x, int y, int factor) {
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            screen.fillBox(x + column * factor, y + row * factor, x + (column + 1) * factor - 1,
                           y + (row + 1) * factor - 1, image.at(column, row));
}

int drawSheet(const std::string& output, const std::string& toolsDirectory) {
    headless::HeadlessOptions options;
    options.toolsDirectory = toolsDirectory;
    options.printerPath = "/dev/null";
    headless::HeadlessMachine machine(std::move(options));
    Program program(machine.platform());
    buildGlyphAtlas(machine.screen, machine.commandRunner, program.glyphAtlas);
    buildDigitClips(machine.screen, machine.commandRunner, program.digitClips);

    Screen& screen = machine.screen;
    screen.selectPages(0, 0);
    screen.fillBox(1, 1, 640, 350, 1);
    // Row 1: the 49 images as the game draws them, abutting. Rows 2 to 4: three times as large.
    for (std::size_t i = 0; i < program.glyphAtlas.size(); ++i) {
        screen.putImage(11 + 10 * static_cast<int>(i % 49), 11, program.glyphAtlas[i],
                        PutMode::Copy);
        const int column = static_cast<int>(i % 17);
        const int row = static_cast<int>(i / 17);
        putEnlarged(screen, program.glyphAtlas[i], 11 + column * 36, 36 + row * 36, 3);
    }
    // The ten digit pictures as they fall, then twice as large.
    for (int d = 0; d < 10; ++d) {
        screen.putImage(11 + 30 * d, 156, program.digitClips[d], PutMode::Copy);
        putEnlarged(screen, program.digitClips[d], 11 + 62 * d, 196, 2);
    }
    drawGlyphText(program, "Quorvel 1.00 - Character Images And Digit Pictures", 11, 321);
    writePagePng(output, machine.screen.pagePixels(0));
    return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: font_sheet OUTPUT.png [DRAWING-COMMANDS-DIRECTORY]\n");
        return 2;
    }
    try {
        return quorvel::drawSheet(argv[1],
                                  argc == 3 ? argv[2] : quorvel::drawingCommandsDirectory());
    } catch (const quorvel::FatalError& failure) {
        std::fprintf(stderr, "font_sheet: %s\n", failure.what());
        return 1;
    }
}
