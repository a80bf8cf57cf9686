#include "machine/png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "machine/screenshot_file.h"
#include "services/screen.h"

// The same PNG files as with libpng, for a build without it: a valid 8-bit palette image with the
// same header and palette, whose pixel data is stored in deflate's uncompressed blocks. A reader
// gets exactly the same pixels; only the file is larger.
namespace quorvel {

namespace {

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, std::string_view type, std::string_view data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    appendBigEndian(out, crc32(typed));
}

// A zlib stream of stored blocks holding the bytes as they are.
std::string storedZlib(std::string_view raw) {
    constexpr std::size_t LargestBlock = 65535;
    std::string out = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(LargestBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw.substr(at, length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

void writePalettePng(const std::string& path, int width, int height,
                     std::span<const Colour> pixels) {
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{8, 3, 0, 0, 0};  // 8 bits, palette, deflate, no filter, no interlace
    std::string palette;
    for (std::uint32_t rgb : PaletteRgb) {
        palette += static_cast<char>(rgb >> 16);
        palette += static_cast<char>(rgb >> 8);
        palette += static_cast<char>(rgb);
    }
    // Each row starts with its filter type, 0: none.
    std::string rows;
    rows.reserve(static_cast<std::size_t>(height) * (width + 1));
    for (int row = 0; row < height; ++row) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(pixels.data()) + row * width, width);
    }

    std::string file = "\x89PNG\r\n\x1a\n";
    appendChunk(file, "IHDR", header);
    appendChunk(file, "PLTE", palette);
    appendChunk(file, "IDAT", storedZlib(rows));
    appendChunk(file, "IEND", "");

    ScreenshotFile out(path);
    out.write(file);
    out.close();
}

void writePagePng(const std::string& path, std::span<const Colour, PageBytes> page) {
    writePalettePng(path, ScreenWidth, ScreenHeight, page);
}

}  // namespace quorvel
