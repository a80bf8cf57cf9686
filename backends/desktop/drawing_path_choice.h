#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "backends/desktop/drawing_path.h"

namespace quorvel::desktop {

class SdlVideo;

// Chooses how the window is drawn: a GPU renderer when there is a GPU; otherwise the window's
// own surface, which lets a present send only the area that changed where a software renderer
// would send the whole window; a software renderer where the surface cannot be had. A renderer
// named in SDL_RENDER_DRIVER is taken as it is. A GL renderer that turns out to draw on the
// processor is dropped, and with it the window, which has become a GL window: `window` is then
// replaced by a new one from createWindow. Throws NoDisplay when nothing can draw in the window.
std::unique_ptr<DrawingPath> chooseDrawingPath(SDL_Window*& window,
                                               const std::function<SDL_Window*()>& createWindow,
                                               SdlVideo& video, bool squarePixels);

}  // namespace quorvel::desktop
