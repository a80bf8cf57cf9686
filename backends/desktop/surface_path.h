#pragma once

#include <SDL.h>

#include "backends/desktop/drawing_path.h"
#include "backends/desktop/picture_layout.h"
#include "backends/desktop/sharp_scaler.h"

namespace quorvel::desktop {

// The page written straight into the window's own surface, without any renderer: scaled sharply
// on the processor, and only the area of the picture that changed is written and sent to the
// display. The surface is fetched at every draw, since resizing the window replaces it.
class SurfacePath final : public DrawingPath {
  public:
    SurfacePath(SDL_Window* window, bool squarePixels)
        : window_(window), squarePixels_(squarePixels) {}

    bool draw(const PageScreen& screen, bool whole) override;
    const char* name() const override { return "window surface"; }

    // Four bytes a pixel with eight bits a channel: the picture can be written or converted
    // cheaply into a surface of this format.
    static bool formatUsable(Uint32 format);

  private:
    SDL_Window* window_;
    bool squarePixels_;
    SharpScaler scaler_;
    const SDL_Surface* lastSurface_ = nullptr;
    PixelSize lastSurfaceSize_;
};

}  // namespace quorvel::desktop
