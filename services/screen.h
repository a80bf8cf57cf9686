#pragma once

#include <string_view>

#include "services/image.h"

namespace quorvel {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;
constexpr int PageCount = 2;

// The two-page 640 x 350 16-colour display. Every point is a world point: x from 1 at the left
// to 640 at the right, y from 1 at the top to 350 at the bottom; rectangles include both corners.
// All operations act on the drawing page; only the shown page reaches the display.
class Screen {
  public:
    virtual ~Screen() = default;

    virtual void selectPages(int drawingPage, int shownPage) = 0;
    virtual void clearScreen() = 0;
    virtual void fillBox(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void outlineBox(int x1, int y1, int x2, int y2, Colour colour) = 0;
    // Both end points are drawn; (x2, y2) becomes the current point.
    virtual void drawLine(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void drawLineTo(int x2, int y2, Colour colour) = 0;
    // Counterclockwise on the display from startAngle to endAngle (radians from 3 o'clock);
    // aspect is the vertical radius over the horizontal one.
    virtual void drawArc(int cx, int cy, int radius, Colour colour, float startAngle,
                         float endAngle, float aspect) = 0;
    virtual void captureImage(int x1, int y1, int x2, int y2, Image& image) = 0;
    virtual void putImage(int x, int y, const Image& image, PutMode mode) = 0;
    // White on black on the 80 x 25 grid of 8 x 14 cells; row and column count from 1.
    virtual void printText(int row, int column, std::string_view text) = 0;
};

}  // namespace quorvel
