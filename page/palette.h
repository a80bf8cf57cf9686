#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

// The RGB values of the 16 colours of the pages, in the order of their colour indices, as the
// EGA shows them: the window, the page's canvas, the animated picture and every PNG take their
// colours from here.
inline constexpr std::array<std::uint32_t, 16> PaletteRgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace quorvel
