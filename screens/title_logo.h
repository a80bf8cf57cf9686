#pragma once

#include <array>
#include <span>

#include "services/screen.h"

namespace quorvel {

// One stroke of the line-art logo, in the Screen's own terms.
struct LogoStroke {
    enum class Kind { Line, LineTo, Arc };
    Kind kind;
    int x1, y1;                  // Line: start; LineTo: end; Arc: centre
    int x2, y2;                  // Line: end
    int radius;                  // Arc only
    float startAngle, endAngle;  // Arc only: radians, counterclockwise from 3 o'clock
};

// A letter of the logo: the rectangle it spans, its colour and its strokes in drawing order.
struct LogoLetter {
    char character;
    int left, top, right, bottom;
    Colour colour;
    std::span<const LogoStroke> strokes;
};

extern const std::array<LogoLetter, 7> TitleLogo;

// Draws Q U O R V E L in one-pixel lines and arcs, letter by letter, nothing filled.
void drawTitleLogo(Screen& screen);

}  // namespace quorvel
