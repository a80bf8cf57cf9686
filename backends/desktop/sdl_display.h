#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/drawing_path.h"
#include "backends/desktop/picture_layout.h"
#include "backends/desktop/sdl_video.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::desktop {

struct DisplayOptions {
    std::optional<int> scale;  // the largest that fits the desktop when absent
    bool squarePixels = false;
    bool fullscreen = false;
    // The CLIPS command that draws the window's icon; no icon when empty.
    std::string iconCommand;
    // The window's size and place when the game last ended; with a scale asked for, only its place
    // is used.
    std::optional<PixelRect> rememberedWindow;
    std::string title = "Quorvel";
};

// The game's window: its size and place, full screen, and when it shows a new picture. It
// presents only when the page changed or the window needs it, and at most once per display
// refresh; how the picture gets into the window is its DrawingPath's business.
class SdlDisplay {
  public:
    SdlDisplay(const DisplayOptions& options, SdlVideo& video);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Presents if something new is to be shown and a refresh has passed since the last present.
    void presentIfDue(const PageScreen& screen);
    // Nanoseconds until a waiting present is due; none when nothing waits.
    std::optional<long long> nanosecondsUntilDue(const PageScreen& screen) const;

    void noteWindowEvent(const SDL_WindowEvent& event);
    void noteTexturesLost();
    void toggleFullscreen();
    void setTitle(const std::string& title);
    // A line said in the black border around the picture on the full screen, where there is no
    // title; none when empty. The picture itself is never drawn over.
    void setCaption(const std::string& caption);

    long long presentCount() const { return presentCount_; }
    // The display's refresh interval, as its mode tells it (60 a second when it does not).
    long long refreshNanoseconds() const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(refreshInterval_).count();
    }
    // The window's place and size out of full screen, and whether it is on the full screen now.
    // The place is that of its inside, as SDL gives it.
    PixelRect windowedPlace() const { return windowed_; }
    // The same with the place of the window manager's frame around it, where a window asked to
    // open at a place is put: opened there again, the window comes back where it was. Asks the
    // window system nothing, so it can be had when the display has gone.
    PixelRect windowedFrame() const;
    // Takes note of the frame's size now, unless on the full screen (which has none).
    void noteFrame();
    bool fullscreen() const;
    const char* rendererName() const { return path_->name(); }
    SDL_Window* window() const { return window_; }

    // Draws the page into the window and presents it, due or not.
    void present(const PageScreen& screen);
    // Presents at once if something new is to be shown, however recent the last present.
    void presentIfChanged(const PageScreen& screen);

  private:
    using Clock = std::chrono::steady_clock;

    bool needsPresent(const PageScreen& screen) const;
    SDL_Window* createWindow(Uint32 flags);
    void fitWindowToScale(int scale, bool squarePixels);

    std::string title_;
    std::string caption_;
    PixelRect windowed_;
    // The frame's width above and to the left of the window, when last seen out of full screen.
    int frameTop_ = 0;
    int frameLeft_ = 0;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<DrawingPath> path_;
    std::uint64_t presentedVersion_ = 0;
    bool presentedOnce_ = false;
    bool windowChanged_ = true;
    Clock::time_point lastPresent_{};
    Clock::duration refreshInterval_;
    long long presentCount_ = 0;
};

}  // namespace quorvel::desktop
