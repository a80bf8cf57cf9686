#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quorvel::desktop {

// The window could not be had: no display, or SDL fell back to a driver that shows nothing.
struct NoDisplay {
    std::string reason;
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

// What is done when the X server goes away under the window (it ended, or its connection broke),
// before the program says so in one line and ends with status 1; Xlib would otherwise print its
// own words and end the program itself. It runs inside Xlib, which can do nothing more with the
// display: it may write files but must not ask the window system anything.
void whenDisplayGoesAway(std::function<void()> last);

// Whether SDL_RENDER_DRIVER names a renderer, which is then taken as it is.
bool rendererAsked();

// What failed, with SDL's words for why.
std::string sdlError(const char* what);

}  // namespace quorvel::desktop
