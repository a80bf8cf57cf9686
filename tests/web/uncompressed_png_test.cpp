#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "platform/png_writer.h"
#include "platform/program_end.h"
#include "tests/support/test_machine.h"

// Links the writer of builds without libpng in place of the usual one, and reads what it wrote
// back with libpng.
namespace quorvel {
namespace {

TEST(UncompressedPngTest, LibpngReadsBackTheSamePixelsAndPalette) {
    testing::TemporaryFolder folder;
    std::vector<Colour> page(PageBytes);
    std::mt19937 random(7);
    for (Colour& pixel : page)
        pixel = static_cast<Colour>(random() % 16);
    const std::string path = folder.file("page.png");
    writePagePng(path, std::span<const Colour, PageBytes>(page.data(), PageBytes));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    ASSERT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 16u);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> indices(PNG_IMAGE_SIZE(image));
    std::vector<png_byte> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colours.data()))
        << image.message;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint32_t rgb =
            (colours[i * 3] << 16) | (colours[i * 3 + 1] << 8) | colours[i * 3 + 2];
        EXPECT_EQ(rgb, PaletteRgb[i]) << i;
    }
    EXPECT_TRUE(std::equal(page.begin(), page.end(), indices.begin()));
}

TEST(UncompressedPngTest, AnUnwritablePathIsAScreenshotError) {
    const std::vector<Colour> page(PageBytes);
    EXPECT_THROW(writePagePng("/nonexistent-folder/page.png",
                              std::span<const Colour, PageBytes>(page.data(), PageBytes)),
                 FatalError);
}

}  // namespace
}  // namespace quorvel
