#pragma once

#include <sys/types.h>

#include <SDL.h>

namespace quorvel::desktop {

// Whether a GPU renderer is worth having here. Asking means creating a GL renderer, and loading a
// GL driver costs the process tens of megabytes (a processor-drawing GL brings its whole compiler
// along) that are never given back. So the question is asked only where a GPU may exist at all
// (a render node in /dev/dri, or NVIDIA's own device), and then in a short-lived child process
// started before this process opens the display: the child loads the driver, answers through a
// pipe and exits, and the game process loads a driver only to use it.
class GpuProbe {
  public:
    // Starts the question; call before SDL's video subsystem is initialised.
    GpuProbe();
    ~GpuProbe();
    GpuProbe(const GpuProbe&) = delete;
    GpuProbe& operator=(const GpuProbe&) = delete;

    // Waits for the answer (a few seconds at most): true for a renderer that draws on a GPU.
    bool gpuRenderer();

  private:
    void finish();

    pid_t child_ = -1;
    int answer_ = -1;
    bool gpu_ = false;
};

// Whether this machine has a device through which a GPU could draw.
bool gpuDevicePresent();

// Whether a GL renderer rasterises on the processor (Mesa's llvmpipe, softpipe, swrast): such a
// GL calls itself accelerated, but scaling a whole texture at every present costs ten times what
// sending the changed rows of the window's surface does.
bool rasterisesOnProcessor(SDL_Renderer* renderer);

}  // namespace quorvel::desktop
