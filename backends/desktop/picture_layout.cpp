/*
 * Works out in whole pixels where the picture goes in an output and how large the intermediate
 * enlargement is. The shape at scale 1 feeds the other calculations, so the window sizes and the
 * layout agree on proportions. Nothing here keeps state.
 */
#include "backends/desktop/picture_layout.h"

#include <algorithm>
#include <cmath>

#include "services/screen.h"

namespace quorvel::desktop {

namespace {

int ceilingRatio(int value, int unit) {
    return std::max(1, (value + unit - 1) / unit);
}

// The largest size of the shape's proportions inside the output.
PixelSize fitProportions(PixelSize output, PixelSize shape) {
    // Cross-multiplying compares the two scale factors without dividing, in 64 bits so the
    // products cannot overflow. For 1920 x 1080 and shape 640 x 480, 921600 exceeds 691200, so
    // height limits and the width is 691200 / 480 = 1440.
    const long long byWidth = static_cast<long long>(output.width) * shape.height;
    const long long byHeight = static_cast<long long>(output.height) * shape.width;
    if (byWidth <= byHeight) {
        return {output.width,
                static_cast<int>(std::lround(static_cast<double>(byWidth) / shape.width))};
    }
    return {static_cast<int>(std::lround(static_cast<double>(byHeight) / shape.height)),
            output.height};
}

}  // namespace

PixelSize pictureShape(bool squarePixels) {
    return squarePixels ? PixelSize{ScreenWidth, ScreenHeight} : PixelSize{640, 480};
}

PictureLayout layoutPicture(PixelSize output, bool squarePixels) {
    const PixelSize shape = pictureShape(squarePixels);
    PixelSize size;
    // Zero as soon as either side is smaller than the shape, which sends square pixels to the
    // proportional fit too.
    const int whole = std::min(output.width / shape.width, output.height / shape.height);
    if (squarePixels && whole >= 1) {
        size = {shape.width * whole, shape.height * whole};
    } else {
        size = fitProportions(output, shape);
    }
    // An empty or very thin output would otherwise give a side of 0.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    PictureLayout layout;
    layout.picture = {(output.width - size.width) / 2, (output.height - size.height) / 2,
                      size.width, size.height};
    // Rounding the multiple up means the linear step only ever shrinks, which keeps edges crisp.
    layout.prescaled = {ScreenWidth * ceilingRatio(size.width, ScreenWidth),
                        ScreenHeight * ceilingRatio(size.height, ScreenHeight)};
    return layout;
}

PixelSize windowSize(int scale, bool squarePixels) {
    const PixelSize shape = pictureShape(squarePixels);
    return {shape.width * scale, shape.height * scale};
}

int defaultScale(PixelSize usableDesktop, bool squarePixels) {
    const PixelSize shape = pictureShape(squarePixels);
    // A desktop smaller than the shape divides to 0 and is raised to 1.
    return std::max(
        1, std::min(usableDesktop.width / shape.width, usableDesktop.height / shape.height));
}

}  // namespace quorvel::desktop
