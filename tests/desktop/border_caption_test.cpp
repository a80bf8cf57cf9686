#include "backends/desktop/border_caption.h"

#include <gtest/gtest.h>

namespace quorvel::desktop {
namespace {

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The caption goes in the band below the picture or, on a wide screen, beside it; it never
// touches the picture and stays on the output; an exact fit leaves it nowhere to go.
TEST(BorderCaption, IsWrittenInTheBorderAndNeverOverThePicture) {
    struct Case {
        PixelSize output;
        bool squarePixels;
        bool shown;
        bool below;
    } cases[] = {
        {{1280, 1024}, false, true, true},   // 5:4: bands above and below
        {{1280, 1024}, true, true, true},    // square pixels, whole multiples
        {{1920, 1080}, false, true, false},  // 16:9: bands to the sides
        {{640, 480}, false, false, false},   // an exact fit: no border at all
        {{640, 490}, false, false, false},   // a band too thin for a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.width) + " x " + std::to_string(c.output.height));
        const PixelRect picture = layoutPicture(c.output, c.squarePixels).picture;
        const std::vector<PixelRect> runs = borderCaption("Replay paused", c.output, picture);
        EXPECT_EQ(!runs.empty(), c.shown);
        for (const PixelRect& run : runs) {
            EXPECT_FALSE(overlaps(run, picture));
            EXPECT_TRUE(run.x >= 0 && run.y >= 0 && run.x + run.width <= c.output.width &&
                        run.y + run.height <= c.output.height);
            EXPECT_EQ(run.y >= picture.y + picture.height, c.below);
        }
    }
    EXPECT_TRUE(
        borderCaption("", {1280, 1024}, layoutPicture({1280, 1024}, false).picture).empty());
}

}  // namespace
}  // namespace quorvel::desktop
