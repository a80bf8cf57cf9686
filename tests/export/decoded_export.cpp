/*
 * Turns exported files back into plain pixels and samples with giflib, libpng and libsndfile, so
 * that tests can compare them. A file that cannot be opened is recorded as a test failure and
 * gives an empty result, so callers check for emptiness before indexing. Both sound readers share
 * one routine and differ in the container they expect.
 */
#include "tests/export/decoded_export.h"

#include <gif_lib.h>
#include <png.h>
#include <sndfile.h>

#include <gtest/gtest.h>

namespace quorvel::testing {

std::vector<ShownFrame> decodeGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        ADD_FAILURE() << path << ": " << GifErrorString(error);
        return {};
    }
    std::vector<ShownFrame> frames;
    if (DGifSlurp(gif) != GIF_OK) {
        // The error code lives in the handle, so it is read before the close frees it.
        ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, nullptr);
        return {};
    }
    // Starts as zeros and is kept from frame to frame, so a frame covering part of the screen
    // leaves the earlier pixels around it.
    RgbPicture canvas{
        gif->SWidth, gif->SHeight,
        std::vector<std::uint8_t>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight * 3)};
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // A zeroed block would make index 0 transparent. A frame without a graphics control
        // extension leaves this value in place, and no index matches it.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        EXPECT_TRUE(control.DisposalMode == DISPOSE_DO_NOT ||
                    control.DisposalMode == DISPOSAL_UNSPECIFIED)
            << "frame " << i;
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& at = image.ImageDesc;
        for (int y = 0; y < at.Height; ++y) {
            for (int x = 0; x < at.Width; ++x) {
                const int index = image.RasterBits[y * at.Width + x];
                if (index == control.TransparentColor)
                    continue;
                const GifColorType colour = map->Colors[index];
                // On a canvas 640 wide, pixel (3, 1) of a frame at Left 10, Top 2 starts at byte
                // (3 * 640 + 13) * 3 = 5799.
                const std::size_t pixel =
                    (static_cast<std::size_t>(at.Top + y) * canvas.width + at.Left + x) * 3;
                canvas.rgb[pixel] = colour.Red;
                canvas.rgb[pixel + 1] = colour.Green;
                canvas.rgb[pixel + 2] = colour.Blue;
            }
        }
        frames.push_back({canvas, control.DelayTime});
    }
    DGifCloseFile(gif, nullptr);
    return frames;
}

RgbPicture readShot(const std::string& path, bool tall) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << path << ": cannot read";
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format, so that is set first: 640 x 350 in RGB takes 672000 bytes.
    std::vector<std::uint8_t> page(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, page.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << path << ": cannot decode";
        png_image_free(&image);
        return {};
    }
    const int width = static_cast<int>(image.width);
    const int rows = static_cast<int>(image.height);
    RgbPicture result{width, tall ? 480 : rows, {}};
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < result.height; ++y) {
        // Integer division rounds down: with 350 rows, y = 0 and 1 both give row 0, y = 2 gives
        // row 1 and y = 479 gives row 349.
        const int source = tall ? y * rows / 480 : y;
        result.rgb.insert(result.rgb.end(),
                          page.begin() + static_cast<std::ptrdiff_t>(source * stride),
                          page.begin() + static_cast<std::ptrdiff_t>((source + 1) * stride));
    }
    return result;
}

namespace {

Sound readSound(const std::string& path, int format) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return {};
    }
    EXPECT_EQ(info.format, format | SF_FORMAT_PCM_16);
    Sound sound{info.samplerate, info.channels,
                std::vector<std::int16_t>(static_cast<std::size_t>(info.frames * info.channels))};
    // Counts samples across the channels, not frames; a short read fails the test.
    EXPECT_EQ(
        sf_read_short(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size())),
        static_cast<sf_count_t>(sound.samples.size()));
    sf_close(file);
    return sound;
}

}  // namespace

Sound readWav(const std::string& path) {
    return readSound(path, SF_FORMAT_WAV);
}

Sound readFlac(const std::string& path) {
    return readSound(path, SF_FORMAT_FLAC);
}

}  // namespace quorvel::testing
