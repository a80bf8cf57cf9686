#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "page/change_tracker.h"
#include "page/page_memory.h"

struct GifFileType;

namespace quorvel::exports {

// The height of the window's 4:3 picture of a page, and the page row each of its rows shows.
inline constexpr int WindowHeight = 480;
constexpr int pageRowOf(int windowRow) {
    return windowRow * 350 / WindowHeight;
}
// The page as the window shows it, 640 x 480.
std::vector<Colour> windowRows(std::span<const Colour, PageBytes> page);

// The shortest delay of a frame, in hundredths of a second. Browsers show a frame of 0 or 1
// hundredth for a tenth of a second, which would slow such a film down: a picture that the next
// one follows sooner is left out, and the next is shown in its place from its moment on.
inline constexpr int ShortestDelay = 2;

// Writes an animated GIF of the pictures a run shows, each for its exact time on view, as they
// come: only one picture waits at a time, for the moment the next one comes and fixes its delay.
// The pictures are the window's: 640 x 480 with each page row repeated as the 4:3 window shows it
// (GIF row y shows page row y * 350 / 480, rounded down), or 640 x 350 with square pixels. Each
// frame holds only the rectangle that changed, its unchanged pixels transparent where that makes
// it smaller; the film plays once and stays on its last picture.
class GifFilm {
  public:
    // Writes to the open descriptor, which stays the caller's; fails with FatalError naming the
    // path.
    GifFilm(int descriptor, std::string path, bool squarePixels);
    ~GifFilm();
    GifFilm(const GifFilm&) = delete;
    GifFilm& operator=(const GifFilm&) = delete;

    // The page is on view from the instant, in seconds since the start of the run.
    void show(double seconds, std::span<const Colour, PageBytes> page);
    // The run ended at the instant: writes the last picture and the end of the file.
    void finish(double seconds);

    int width() const { return 640; }
    int height() const { return height_; }
    // The bytes written so far.
    std::uint64_t size() const { return written_; }

  private:
    void writeFrame(int delay);
    // Encodes the frame of the area (in the film's rows) into the buffer; the transparent index
    // is used for unchanged pixels, or none when it is -1.
    void encode(const PageArea& area, int delay, int transparent);
    void flush();
    [[noreturn]] void fail(const std::string& reason) const;
    static int output(GifFileType* file, const std::uint8_t* bytes, int length);

    int descriptor_;
    std::string path_;
    bool squarePixels_;
    int height_;
    GifFileType* gif_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t written_ = 0;
    // What the film shows after the frames written so far, and the picture waiting for its delay.
    // Only written frames are remembered: a picture replaced within the shortest delay was never
    // shown, and the next frame is what changed since the last one that was.
    ChangeTracker shown_;
    std::vector<Colour> waiting_;
    bool anyWaiting_ = false;
    long long waitingFrom_ = 0;  // hundredths of a second
    std::vector<std::uint8_t> line_;
};

// The largest GIF an export writes: far more than any real game's film, and a limit to what a
// stranger's recording can fill a disk with.
inline constexpr std::uint64_t LargestGifBytes = 1ULL << 30;

}  // namespace quorvel::exports
