#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/picture_layout.h"
#include "platform/desktop/sharp_scaler.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::desktop {

// The window could not be had: no display, or SDL fell back to a driver that shows nothing.
struct NoDisplay {
    std::string reason;
};

struct DisplayOptions {
    std::optional<int> scale;  // the largest that fits the desktop when absent
    bool squarePixels = false;
    bool fullscreen = false;
    // The CLIPS command that draws the window's icon; no icon when empty.
    std::string iconCommand;
    // The window's size and place when the game last ended, used when no scale is asked for.
    std::optional<PixelRect> rememberedWindow;
};

class GpuProbe;

// SDL's video and event subsystems, for as long as the object lives. Throws NoDisplay.
class SdlVideo {
  public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Whether a GPU renderer is to be had (asked once, without loading a GL driver here).
    bool gpuRenderer();

  private:
    std::unique_ptr<GpuProbe> gpuProbe_;
};

// The game's window. With a GPU it shows the shown page through one streaming 640 x 350 texture;
// without one it writes the sharply scaled picture straight into the window's surface and sends
// the display only the rows that changed. It presents only when the page changed or the window
// needs it, and at most once per display refresh.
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

    long long presentCount() const { return presentCount_; }
    // The window's place and size out of full screen, and whether it is on the full screen now.
    PixelRect windowedPlace() const { return windowed_; }
    bool fullscreen() const;
    const char* rendererName() const;
    SDL_Window* window() const { return window_; }

    // Draws the page into the window and presents it, due or not.
    void present(const PageScreen& screen);
    // Presents at once if something new is to be shown, however recent the last present.
    void presentIfChanged(const PageScreen& screen);

  private:
    using Clock = std::chrono::steady_clock;

    bool needsPresent(const PageScreen& screen) const;
    // Returns whether anything was sent to the display.
    bool draw(const PageScreen& screen);
    void ensurePrescaleTarget(PixelSize size);
    void drawWithTextures(const PageScreen& screen, const PictureLayout& layout);
    void drawWithScaler(const PageScreen& screen, const PictureLayout& layout);
    void presentWithRenderer(const PageScreen& screen);
    // Returns whether anything was sent to the display.
    bool presentOnSurface(const PageScreen& screen);

    bool squarePixels_;
    PixelRect windowed_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* page_ = nullptr;
    SDL_Texture* prescaled_ = nullptr;
    PixelSize prescaledSize_;
    // A renderer without a GPU scales slowly, so the picture is built at its final size instead.
    bool softwareRenderer_ = false;
    SharpScaler scaler_;
    SDL_Texture* scaled_ = nullptr;
    // Without a GPU there is no renderer at all: a window's surface and a renderer exclude each
    // other. The surface is fetched at every present, since resizing replaces it.
    bool drawsOnSurface_ = false;
    const SDL_Surface* lastSurface_ = nullptr;
    PixelSize lastSurfaceSize_;
    std::uint64_t presentedVersion_ = 0;
    bool presentedOnce_ = false;
    bool windowChanged_ = true;
    Clock::time_point lastPresent_{};
    Clock::duration refreshInterval_;
    long long presentCount_ = 0;
};

}  // namespace quorvel::desktop
