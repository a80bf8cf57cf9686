#include "machine/png_writer.h"

#include <png.h>

#include <dlfcn.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "machine/screenshot_file.h"
#include "services/program_end.h"
#include "services/screen.h"

namespace quorvel {

namespace {

// libpng is loaded when the first picture is written, not when the program starts: most runs
// write none, and loading it with zlib took a tenth of a drawing command's run from each start.
// The header still fixes every type and signature; the names are looked up in the library of
// the same ABI.
struct PngLibrary {
    decltype(&png_create_write_struct) createWriteStruct;
    decltype(&png_create_info_struct) createInfoStruct;
    decltype(&png_destroy_write_struct) destroyWriteStruct;
    decltype(&png_set_longjmp_fn) setLongjmpFn;
    decltype(&png_longjmp) longjmp;
    decltype(&png_get_error_ptr) getErrorPtr;
    decltype(&png_init_io) initIo;
    decltype(&png_set_IHDR) setIhdr;
    decltype(&png_set_PLTE) setPlte;
    decltype(&png_write_info) writeInfo;
    decltype(&png_write_row) writeRow;
    decltype(&png_write_end) writeEnd;
};

constexpr const char* PngLibraryName = "libpng16.so.16";

[[noreturn]] void cannotLoadPng() {
    const char* reason = dlerror();
    throw FatalError(std::string("screenshot error: cannot load ") + PngLibraryName + ": " +
                     (reason ? reason : "not found"));
}

template <typename Function>
void lookUp(void* library, const char* name, Function& function) {
    void* address = dlsym(library, name);
    if (address == nullptr)
        cannotLoadPng();
    function = reinterpret_cast<Function>(address);
}

// Loaded once; a load that fails is tried again with the next screenshot.
const PngLibrary& pngLibrary() {
    static const PngLibrary library = [] {
        void* handle = dlopen(PngLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            cannotLoadPng();
        PngLibrary functions{};
        lookUp(handle, "png_create_write_struct", functions.createWriteStruct);
        lookUp(handle, "png_create_info_struct", functions.createInfoStruct);
        lookUp(handle, "png_destroy_write_struct", functions.destroyWriteStruct);
        lookUp(handle, "png_set_longjmp_fn", functions.setLongjmpFn);
        lookUp(handle, "png_longjmp", functions.longjmp);
        lookUp(handle, "png_get_error_ptr", functions.getErrorPtr);
        lookUp(handle, "png_init_io", functions.initIo);
        lookUp(handle, "png_set_IHDR", functions.setIhdr);
        lookUp(handle, "png_set_PLTE", functions.setPlte);
        lookUp(handle, "png_write_info", functions.writeInfo);
        lookUp(handle, "png_write_row", functions.writeRow);
        lookUp(handle, "png_write_end", functions.writeEnd);
        return functions;
    }();
    return library;
}

// libpng reports through these instead of printing on standard error itself: its reason becomes
// part of our one error line, and its warnings are of no use to a player.
struct PngFailure {
    std::string reason;
};

void keepPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(pngLibrary().getErrorPtr(png))->reason = message;
    pngLibrary().longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Writes the PNG into the open file; false with the reason on failure. Everything that must
// outlive a jump back from libpng is made by the caller, so the jump skips nothing.
bool encodePng(const PngLibrary& lib, std::FILE* file, int width, int height,
               std::span<const Colour> pixels, std::vector<png_byte>& row, PngFailure& failure) {
    png_structp png =
        lib.createWriteStruct(PNG_LIBPNG_VER_STRING, &failure, keepPngError, ignorePngWarning);
    png_infop info = png ? lib.createInfoStruct(png) : nullptr;
    if (!info) {
        lib.destroyWriteStruct(&png, nullptr);
        failure.reason = "out of memory";
        return false;
    }
    // What png_jmpbuf(png) stands for, through the loaded library.
    if (setjmp(*lib.setLongjmpFn(png, std::longjmp, sizeof(std::jmp_buf)))) {
        lib.destroyWriteStruct(&png, &info);
        return false;
    }
    lib.initIo(png, file);
    lib.setIhdr(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<png_byte>(PaletteRgb[i] >> 16),
                      static_cast<png_byte>(PaletteRgb[i] >> 8),
                      static_cast<png_byte>(PaletteRgb[i])};
    }
    lib.setPlte(png, info, palette.data(), static_cast<int>(palette.size()));
    lib.writeInfo(png, info);
    // Rows go out through a copy that holds only colour indices, so no byte can reach libpng
    // that its 16-entry palette does not have.
    for (int y = 0; y < height; ++y) {
        const Colour* source = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        std::transform(source, source + width, row.begin(), colourIndex);
        lib.writeRow(png, row.data());
    }
    lib.writeEnd(png, nullptr);
    lib.destroyWriteStruct(&png, &info);
    return true;
}

}  // namespace

void writePalettePng(const std::string& path, int width, int height,
                     std::span<const Colour> pixels) {
    const PngLibrary& library = pngLibrary();
    ScreenshotFile file(path);
    PngFailure failure{"libpng failed"};
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    if (!encodePng(library, file.stream(), width, height, pixels, row, failure))
        file.fail(failure.reason);
    file.close();
}

void writePagePng(const std::string& path, std::span<const Colour, PageBytes> page) {
    writePalettePng(path, ScreenWidth, ScreenHeight, page);
}

}  // namespace quorvel
