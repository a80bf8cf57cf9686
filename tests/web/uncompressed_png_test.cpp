#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "machine/png_writer.h"
#include "services/program_end.h"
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

// How writing a picture of that size to path ends: "written", the error's message, or "still
// waiting" when it has not ended after a few seconds. The writer runs in a child process, so one
// that waits for ever fails the test instead of holding it up.
std::string writeOutcome(const std::string& path, int width, int height) {
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string outcome = "written";
        try {
            const std::vector<Colour> pixels(static_cast<std::size_t>(width) * height);
            writePalettePng(path, width, height, pixels);
        } catch (const FatalError& error) {
            outcome = error.what();
        }
        [[maybe_unused]] const auto sent = write(channel[1], outcome.data(), outcome.size());
        _exit(0);
    }
    close(channel[1]);
    std::string outcome;
    pollfd watch{channel[0], POLLIN, 0};
    char buffer[256];
    for (;;) {
        if (poll(&watch, 1, 10'000) != 1) {
            kill(child, SIGKILL);
            outcome = "still waiting";
            break;
        }
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        outcome.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return outcome;
}

// Each failure is the one screenshot error line, found at once: at the open, on the way, or only
// when the last bytes leave stdio's buffer at the close.
TEST(UncompressedPngTest, DestinationsThatTakeNothingAreScreenshotErrors) {
    testing::TemporaryFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const bool full = access("/dev/full", W_OK) == 0;
    struct Case {
        std::string path;
        int width, height;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, 640, 350, "No such device or address"},
        {"/dev/full", 640, 350, "No space left on device"},
        {"/dev/full", 1, 1, "No space left on device"},
    };
    for (const Case& c : cases) {
        if (c.path == "/dev/full" && !full)
            continue;
        EXPECT_EQ(writeOutcome(c.path, c.width, c.height),
                  "screenshot error: cannot write " + c.path + ": " + c.reason)
            << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace quorvel
