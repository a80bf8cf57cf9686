#pragma once

namespace quorvel::desktop {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where the 640 x 350 page goes in a window, and how it gets there sharply: first enlarged by
// whole multiples with nearest-neighbour sampling to the prescaled size, then scaled linearly to
// the picture rectangle. When the picture is itself a whole multiple the linear step is skipped.
struct PictureLayout {
    PixelRect picture;
    PixelSize prescaled;
    bool wholeMultiple() const {
        return picture.width == prescaled.width && picture.height == prescaled.height;
    }
};

// The picture's shape at scale 1: the EGA monitor's 4:3 (640 x 480), or 640 x 350 with square
// pixels.
PixelSize pictureShape(bool squarePixels);

// The largest picture of the right shape that fits the output, centred. Square pixels keep to
// whole multiples unless the output is smaller than the page.
PictureLayout layoutPicture(PixelSize output, bool squarePixels);

// The window size for a whole scale.
PixelSize windowSize(int scale, bool squarePixels);

// The largest whole scale whose window fits the usable desktop, at least 1.
int defaultScale(PixelSize usableDesktop, bool squarePixels);

}  // namespace quorvel::desktop
