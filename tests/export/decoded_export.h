#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

// A picture as 8-bit RGB triples, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool operator==(const RgbPicture&) const = default;
};

// One frame of an animated GIF as a viewer shows it: the whole picture after the frame is drawn
// over the ones before, and how long it stays, in hundredths of a second.
struct ShownFrame {
    RgbPicture picture;
    int delay = 0;
};

// Decodes the GIF with giflib into the pictures it shows. A frame that asks to be disposed of
// other than by leaving it in place (which the export never writes) fails the test.
std::vector<ShownFrame> decodeGif(const std::string& path);

// The 640 x 350 PNG, with each row repeated as the 4:3 window shows it when tall is true: row y
// of the result is row y * 350 / 480 of the page.
RgbPicture readShot(const std::string& path, bool tall);

struct Sound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};
// Decodes the 16-bit sound file with libsndfile; a file of another format fails the test.
Sound readWav(const std::string& path);
Sound readFlac(const std::string& path);

}  // namespace quorvel::testing
