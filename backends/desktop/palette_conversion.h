#pragma once

#include <cstdint>
#include <span>

#include "page/page_memory.h"

namespace quorvel::desktop {

// Fills a 640 x 350 ARGB8888 picture (rows pitchPixels apart) from a page of colour indices.
void convertPage(std::span<const Colour, PageBytes> page, std::uint32_t* picture, int pitchPixels);

}  // namespace quorvel::desktop
