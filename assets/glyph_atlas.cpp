#include "assets/glyph_atlas.h"

#include <string>

namespace quorvel {

namespace {

// Position of each character code in GlyphCharacters, or -1: one look-up per character drawn.
constexpr std::array<signed char, 256> GlyphPositions = [] {
    std::array<signed char, 256> positions{};
    positions.fill(-1);
    for (std::size_t i = 0; i < GlyphCharacters.size(); ++i) {
        positions[GlyphCharacters[i]] = static_cast<signed char>(i);
    }
    return positions;
}();

unsigned char upperCase(unsigned char code) {
    return code >= 'a' && code <= 'z' ? static_cast<unsigned char>(code - 'a' + 'A') : code;
}

}  // namespace

void buildGlyphAtlas(Screen& screen, CommandRunner& commandRunner, GlyphAtlas& atlas) {
    screen.selectPages(1, 0);
    for (std::size_t i = 0; i < GlyphCharacters.size(); ++i) {
        // The character code in three digits, written by hand: a printf here would bring its
        // floating-point code into the page for nothing.
        std::string commandLine = "STAND /CH:000 /SIZE:00100010 /FC:14 /BGC:01";
        const int code = GlyphCharacters[i];
        commandLine[10] = static_cast<char>('0' + code / 100);
        commandLine[11] = static_cast<char>('0' + code / 10 % 10);
        commandLine[12] = static_cast<char>('0' + code % 10);
        commandRunner.runCommand(commandLine);
        screen.captureImage(1, 1, GlyphSize, GlyphSize, atlas[i]);
    }
}

const Image* glyphFor(const GlyphAtlas& atlas, unsigned char code) {
    signed char position = GlyphPositions[code];
    return position < 0 ? nullptr : &atlas[static_cast<std::size_t>(position)];
}

void drawGlyphText(Screen& screen, const GlyphAtlas& atlas, std::string_view text, int x, int y) {
    int pen = x;
    for (char c : text) {
        if (const Image* image = glyphFor(atlas, upperCase(static_cast<unsigned char>(c)))) {
            screen.putImage(pen, y, *image, PutMode::Copy);
        }
        pen += GlyphSize;
    }
}

}  // namespace quorvel
