/*
 * Returns a reference to one static blank cell, valid until exit.
 */
#include "platform/console_font.h"

namespace quorvel {

const ConsoleGlyph& consoleGlyph(unsigned char) {
    static const ConsoleGlyph blank{};
    return blank;
}

}  // namespace quorvel
