#include "platform/png_writer.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/screen.h"

namespace quorvel {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw FatalError("screenshot error: cannot write " + path + ": " + reason);
}

// libpng reports through these instead of printing on standard error itself: its reason becomes
// part of our one error line, and its warnings are of no use to a player.
struct PngFailure {
    std::string reason;
};

void keepPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->reason = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

std::FILE* openPngFile(const std::string& path) {
    const int descriptor = openOutputFile(path, O_TRUNC, OutputWaiting::Blocking);
    if (descriptor < 0)
        fail(path, std::strerror(errno));
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(descriptor);
        fail(path, std::strerror(error));
    }
    return file;
}

// Writes the PNG into the open file; false with the reason on failure. Everything that must
// outlive a jump back from libpng is made by the caller, so the jump skips nothing.
bool encodePng(std::FILE* file, int width, int height, std::span<const Colour> pixels,
               std::vector<png_byte>& row, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        failure.reason = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<png_byte>(PaletteRgb[i] >> 16),
                      static_cast<png_byte>(PaletteRgb[i] >> 8),
                      static_cast<png_byte>(PaletteRgb[i])};
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    // Rows go out through a copy that holds only colour indices, so no byte can reach libpng
    // that its 16-entry palette does not have.
    for (int y = 0; y < height; ++y) {
        const Colour* source = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        std::transform(source, source + width, row.begin(), colourIndex);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePalettePng(const std::string& path, int width, int height,
                     std::span<const Colour> pixels) {
    std::unique_ptr<std::FILE, FileCloser> file(openPngFile(path));
    PngFailure failure{"libpng failed"};
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    if (!encodePng(file.get(), width, height, pixels, row, failure))
        fail(path, failure.reason);
    // Data can still be lost when the file is closed (a full disk, a network file system).
    if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0)
        fail(path, std::strerror(errno));
}

void writePagePng(const std::string& path, std::span<const Colour, PageBytes> page) {
    writePalettePng(path, ScreenWidth, ScreenHeight, page);
}

}  // namespace quorvel
