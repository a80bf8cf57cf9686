#include "backends/export/gif_film.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "machine/output_file.h"
#include "page/palette.h"
#include "services/program_end.h"
#include "services/screen.h"

namespace quorvel::exports {

namespace {

// The longest delay one frame can carry; a picture on view longer is held by frames that
// change nothing.
constexpr int LongestDelay = 65535;
// The buffer goes to the file once it holds this much.
constexpr std::size_t FlushBytes = 1 << 16;

long long hundredths(double seconds) {
    return std::llround(seconds * 100.0);
}

}  // namespace

std::vector<Colour> windowRows(std::span<const Colour, PageBytes> page) {
    std::vector<Colour> rows(static_cast<std::size_t>(ScreenWidth) * WindowHeight);
    for (int y = 0; y < WindowHeight; ++y) {
        const auto from = page.begin() + static_cast<std::ptrdiff_t>(pageRowOf(y)) * ScreenWidth;
        std::copy(from, from + ScreenWidth,
                  rows.begin() + static_cast<std::ptrdiff_t>(y) * ScreenWidth);
    }
    return rows;
}

GifFilm::GifFilm(int descriptor, std::string path, bool squarePixels)
    : descriptor_(descriptor),
      path_(std::move(path)),
      squarePixels_(squarePixels),
      height_(squarePixels ? ScreenHeight : WindowHeight),
      waiting_(PageBytes),
      line_(ScreenWidth) {
    int error = 0;
    gif_ = EGifOpen(this, &GifFilm::output, &error);
    if (gif_ == nullptr)
        fail(GifErrorString(error));
    EGifSetGifVersion(gif_, true);
    std::array<GifColorType, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {static_cast<GifByteType>(PaletteRgb[i] >> 16),
                      static_cast<GifByteType>(PaletteRgb[i] >> 8),
                      static_cast<GifByteType>(PaletteRgb[i])};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours.data());
    if (map == nullptr)
        fail("out of memory");
    // The screen keeps a copy of the map.
    const int put = EGifPutScreenDesc(gif_, width(), height_, 4, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR)
        fail(GifErrorString(gif_->Error));
}

GifFilm::~GifFilm() {
    if (gif_ != nullptr)
        EGifCloseFile(gif_, nullptr);
}

int GifFilm::output(GifFileType* file, const std::uint8_t* bytes, int length) {
    auto* film = static_cast<GifFilm*>(file->UserData);
    film->buffer_.insert(film->buffer_.end(), bytes, bytes + length);
    return length;
}

void GifFilm::fail(const std::string& reason) const {
    throw FatalError("export error: cannot write " + path_ + ": " + reason);
}

void GifFilm::flush() {
    if (written_ + buffer_.size() > LargestGifBytes)
        fail("the picture would be larger than 1 GiB");
    const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
    if (int failure = writeWhole(descriptor_, bytes))
        fail(outputFailureReason(failure));
    written_ += buffer_.size();
    buffer_.clear();
}

void GifFilm::show(double seconds, std::span<const Colour, PageBytes> page) {
    const long long at = hundredths(seconds);
    if (anyWaiting_ && at - waitingFrom_ >= ShortestDelay) {
        writeFrame(static_cast<int>(std::min<long long>(at - waitingFrom_, 1LL << 30)));
        waitingFrom_ = at;
    }
    // The first picture is on view from the start; a later one that comes too soon after the one
    // waiting takes its place.
    if (!anyWaiting_)
        waitingFrom_ = 0;
    std::copy(page.begin(), page.end(), waiting_.begin());
    anyWaiting_ = true;
}

void GifFilm::finish(double seconds) {
    if (anyWaiting_)
        writeFrame(static_cast<int>(
            std::clamp<long long>(hundredths(seconds) - waitingFrom_, 0, 1LL << 30)));
    if (EGifCloseFile(std::exchange(gif_, nullptr), nullptr) == GIF_ERROR)
        fail("giflib failed");
    flush();
}

void GifFilm::writeFrame(int delay) {
    const std::span<const Colour, PageBytes> waiting(waiting_.data(), PageBytes);
    const PageArea area = shown_.compare(waiting);
    const std::span<const Colour, PageBytes> canvas = shown_.remembered();
    const int first = std::min(delay, LongestDelay);
    if (area.empty()) {
        // Nothing changed (a picture came and went within the shortest delay): one unchanged
        // pixel carries the time.
        encode(PageArea{0, 0, 1, 1}, first, -1);
    } else {
        // A colour the changed pixels do not use can stand for the unchanged ones; which of the
        // two frames packs smaller depends on the picture, so both are made.
        std::array<bool, 16> used{};
        long long unchanged = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
            for (int x = area.left; x < area.right; ++x) {
                const Colour now = waiting_[row + x];
                if (shown_.remembersPage() && now == canvas[row + x])
                    ++unchanged;
                else
                    used[now & 15] = true;
            }
        }
        const auto free = std::find(used.begin(), used.end(), false);
        const std::size_t start = buffer_.size();
        encode(area, first, -1);
        if (unchanged > 0 && free != used.end()) {
            std::vector<std::uint8_t> opaque(buffer_.begin() + static_cast<std::ptrdiff_t>(start),
                                             buffer_.end());
            buffer_.resize(start);
            encode(area, first, static_cast<int>(free - used.begin()));
            if (buffer_.size() - start > opaque.size()) {
                buffer_.resize(start);
                buffer_.insert(buffer_.end(), opaque.begin(), opaque.end());
            }
        }
        shown_.remember(waiting);
    }
    for (int left = delay - first; left > 0; left -= LongestDelay)
        encode(PageArea{0, 0, 1, 1}, std::min(left, LongestDelay), -1);
    if (buffer_.size() >= FlushBytes)
        flush();
}

void GifFilm::encode(const PageArea& area, int delay, int transparent) {
    // The film's rows that show the area's page rows.
    const auto filmRow = [&](int pageRow) {
        return squarePixels_ ? pageRow : (pageRow * WindowHeight + ScreenHeight - 1) / ScreenHeight;
    };
    const int top = filmRow(area.top);
    const int bottom = filmRow(area.bottom);
    const int width = area.right - area.left;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent < 0 ? NO_TRANSPARENT_COLOR : transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR ||
        EGifPutImageDesc(gif_, area.left, top, width, bottom - top, false, nullptr) == GIF_ERROR)
        fail(GifErrorString(gif_->Error));
    const std::span<const Colour, PageBytes> canvas = shown_.remembered();
    for (int y = top; y < bottom; ++y) {
        const int pageRow = squarePixels_ ? y : pageRowOf(y);
        const std::size_t row = static_cast<std::size_t>(pageRow) * ScreenWidth + area.left;
        for (int x = 0; x < width; ++x) {
            const Colour now = waiting_[row + x];
            const bool same = transparent >= 0 && now == canvas[row + x];
            // An unchanged pixel keeps its colour where that continues the run before it (the
            // transparent colour is one the changed pixels do not use, so either shows the same).
            line_[x] = same && !(x > 0 && line_[x - 1] == (now & 15)) ? transparent : now & 15;
        }
        if (EGifPutLine(gif_, line_.data(), width) == GIF_ERROR)
            fail(GifErrorString(gif_->Error));
    }
}

}  // namespace quorvel::exports
