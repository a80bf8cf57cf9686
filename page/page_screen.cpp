#include "page/page_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "page/console_font.h"

namespace quorvel {

namespace {

// Keeps a rectangle's corners inside the page, in pixel indices, smallest first.
struct PixelRect {
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
};

PixelRect clippedRect(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return {std::max(x1 - 1, 0), std::max(y1 - 1, 0), std::min(x2 - 1, ScreenWidth - 1),
            std::min(y2 - 1, ScreenHeight - 1)};
}

constexpr double TwoPi = 2.0 * std::numbers::pi;

double wrapAngle(double angle) {
    double wrapped = std::fmod(angle, TwoPi);
    return wrapped < 0 ? wrapped + TwoPi : wrapped;
}

}  // namespace

void PageScreen::noteDrawn() {
    if (drawingPage_ == shownPage_) {
        ++shownVersion_;
    }
}

void PageScreen::notePageWritten(int page) {
    // Looked at only when someone reads the page: start-up's commands write a corner of page 1
    // each, and only the captures read it, which mask what they copy.
    unsettled_[page] = true;
    if (page == shownPage_) {
        ++shownVersion_;
    }
}

void PageScreen::settle(int page) const {
    if (!unsettled_[page])
        return;
    unsettled_[page] = false;
    std::span<Colour, PageBytes> pixels = memory_.page(page);
    // Commands nearly always leave colour indices only; looking costs a fraction of rewriting
    // the page, and leaves the shared page's memory unwritten.
    Colour bits = 0;
    for (Colour pixel : pixels)
        bits |= pixel;
    if (colourIndex(bits) != bits)
        std::transform(pixels.begin(), pixels.end(), pixels.begin(), colourIndex);
}

void PageScreen::selectPages(int drawingPage, int shownPage) {
    drawingPage_ = drawingPage;
    if (shownPage != shownPage_) {
        shownPage_ = shownPage;
        ++shownVersion_;
    }
}

void PageScreen::clearScreen() {
    std::fill_n(drawing(), PageBytes, Colour{0});
    unsettled_[drawingPage_] = false;
    noteDrawn();
}

void PageScreen::plot(int x, int y, Colour colour) {
    if (x >= 1 && x <= ScreenWidth && y >= 1 && y <= ScreenHeight) {
        drawing()[(y - 1) * ScreenWidth + (x - 1)] = colour;
    }
}

void PageScreen::fillBox(int x1, int y1, int x2, int y2, Colour colour) {
    PixelRect r = clippedRect(x1, y1, x2, y2);
    if (r.empty())
        return;
    Colour* page = drawing();
    for (int y = r.top; y <= r.bottom; ++y) {
        std::fill(page + y * ScreenWidth + r.left, page + y * ScreenWidth + r.right + 1, colour);
    }
    noteDrawn();
}

void PageScreen::outlineBox(int x1, int y1, int x2, int y2, Colour colour) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    fillBox(x1, y1, x2, y1, colour);
    fillBox(x1, y2, x2, y2, colour);
    fillBox(x1, y1, x1, y2, colour);
    fillBox(x2, y1, x2, y2, colour);
}

void PageScreen::drawLine(int x1, int y1, int x2, int y2, Colour colour) {
    // Bresenham's line, both end points included.
    int dx = std::abs(x2 - x1);
    int dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1;
    int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
        plot(x, y, colour);
        if (x == x2 && y == y2)
            break;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    noteDrawn();
}

void PageScreen::drawLineTo(int x2, int y2, Colour colour) {
    drawLine(currentX_, currentY_, x2, y2, colour);
}

void PageScreen::drawArc(int cx, int cy, int radius, Colour colour, float startAngle,
                         float endAngle, float aspect) {
    // The pixels of the whole ellipse come from the midpoint algorithm, so the outline is the same
    // one-pixel curve a full circle would have; each is kept when its angle, measured with y up as
    // on the display, lies on the counterclockwise run from the start angle to the end angle.
    const double start = wrapAngle(startAngle);
    // A sweep of a whole turn or more, or none at all, draws the whole ellipse.
    const double sweep = static_cast<double>(endAngle) - static_cast<double>(startAngle);
    double span = std::abs(sweep) >= TwoPi ? TwoPi : wrapAngle(sweep);
    if (span == 0.0)
        span = TwoPi;
    const double tolerance = 1e-6;
    auto keep = [&](int dx, int dy) {
        if (dx == 0 && dy == 0) {
            plot(cx, cy, colour);
            return;
        }
        double angle = wrapAngle(std::atan2(static_cast<double>(-dy), static_cast<double>(dx)));
        if (wrapAngle(angle - start) <= span + tolerance) {
            plot(cx + dx, cy + dy, colour);
        }
    };
    auto four = [&](int dx, int dy) {
        keep(dx, dy);
        if (dx != 0)
            keep(-dx, dy);
        if (dy != 0)
            keep(dx, -dy);
        if (dx != 0 && dy != 0)
            keep(-dx, -dy);
    };

    const long long a = radius;
    const long long b = std::lround(radius * static_cast<double>(aspect));
    if (a <= 0 || b <= 0) {
        // A flat ellipse is a line along its one radius.
        for (long long d = 0; d <= std::max(a, b); ++d) {
            four(static_cast<int>(a > 0 ? d : 0), static_cast<int>(b > 0 ? d : 0));
        }
        noteDrawn();
        return;
    }
    // The decision values are kept four times their usual size so that they stay whole numbers.
    const long long a2 = a * a;
    const long long b2 = b * b;
    long long x = 0;
    long long y = b;
    long long slopeX = 0;           // 2 b^2 x
    long long slopeY = 2 * a2 * y;  // 2 a^2 y
    // Region 1: the curve is shallower than 45 degrees; x steps every time.
    long long decision = 4 * b2 - 4 * a2 * b + a2;
    while (slopeX < slopeY) {
        four(static_cast<int>(x), static_cast<int>(y));
        ++x;
        slopeX += 2 * b2;
        if (decision < 0) {
            decision += 4 * (slopeX + b2);
        } else {
            --y;
            slopeY -= 2 * a2;
            decision += 4 * (slopeX - slopeY + b2);
        }
    }
    // Region 2: the curve is steeper; y steps every time, down to the horizontal axis.
    decision = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        four(static_cast<int>(x), static_cast<int>(y));
        --y;
        slopeY -= 2 * a2;
        if (decision > 0) {
            decision += 4 * (a2 - slopeY);
        } else {
            ++x;
            slopeX += 2 * b2;
            decision += 4 * (slopeX - slopeY + a2);
        }
    }
    noteDrawn();
}

void PageScreen::captureImage(int x1, int y1, int x2, int y2, Image& image) {
    PixelRect r = clippedRect(x1, y1, x2, y2);
    image.width = r.empty() ? 0 : r.right - r.left + 1;
    image.height = r.empty() ? 0 : r.bottom - r.top + 1;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    const Colour* page = memory_.page(drawingPage_).data();
    for (int row = 0; row < image.height; ++row) {
        const Colour* source = page + (r.top + row) * ScreenWidth + r.left;
        std::copy(source, source + image.width, image.pixels.begin() + row * image.width);
    }
    if (unsettled_[drawingPage_])
        std::transform(image.pixels.begin(), image.pixels.end(), image.pixels.begin(), colourIndex);
}

void PageScreen::putImage(int x, int y, const Image& image, PutMode mode) {
    // Clip once, then run the mode's own loop over each row.
    const int firstColumn = std::max(0, 1 - x);
    const int lastColumn = std::min(image.width, ScreenWidth + 1 - x);
    const int firstRow = std::max(0, 1 - y);
    const int lastRow = std::min(image.height, ScreenHeight + 1 - y);
    if (firstColumn >= lastColumn || firstRow >= lastRow)
        return;
    const int count = lastColumn - firstColumn;
    Colour* page = drawing();
    for (int row = firstRow; row < lastRow; ++row) {
        const Colour* source = image.pixels.data() + row * image.width + firstColumn;
        Colour* target = page + (y - 1 + row) * ScreenWidth + (x - 1 + firstColumn);
        switch (mode) {
            case PutMode::Copy:
                std::copy_n(source, count, target);
                break;
            case PutMode::InvertedCopy:
                for (int i = 0; i < count; ++i)
                    target[i] = static_cast<Colour>(15 - source[i]);
                break;
            case PutMode::Xor:
                for (int i = 0; i < count; ++i)
                    target[i] = static_cast<Colour>((target[i] ^ source[i]) & 15);
                break;
        }
    }
    noteDrawn();
}

void PageScreen::printText(int row, int column, std::string_view text) {
    constexpr int Columns = ScreenWidth / ConsoleCellWidth;
    constexpr int Rows = ScreenHeight / ConsoleCellHeight;
    Colour* page = drawing();
    for (unsigned char code : text) {
        if (column > Columns) {
            column = 1;
            ++row;
        }
        if (row < 1 || row > Rows)
            break;
        const ConsoleGlyph& glyph = consoleGlyph(code);
        int left = (column - 1) * ConsoleCellWidth;
        int top = (row - 1) * ConsoleCellHeight;
        for (int line = 0; line < ConsoleCellHeight; ++line) {
            Colour* out = page + (top + line) * ScreenWidth + left;
            for (int bit = 0; bit < ConsoleCellWidth; ++bit) {
                out[bit] = (glyph[line] & (0x80 >> bit)) ? Colour{15} : Colour{0};
            }
        }
        ++column;
    }
    noteDrawn();
}

}  // namespace quorvel
