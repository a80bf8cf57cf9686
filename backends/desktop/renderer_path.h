#pragma once

#include <SDL.h>

#include "backends/desktop/drawing_path.h"
#include "backends/desktop/picture_layout.h"
#include "backends/desktop/sharp_scaler.h"

namespace quorvel::desktop {

// The page through an SDL renderer: copied into one streaming 640 x 350 texture and scaled by
// the renderer, with a GPU; without one, scaled sharply on the processor into a texture of the
// picture's final size, since a software renderer scales slowly. Owns the renderer and its
// textures.
class RendererPath final : public DrawingPath {
  public:
    // The page texture is the renderer's 640 x 350 streaming texture.
    RendererPath(SDL_Renderer* renderer, SDL_Texture* page, bool squarePixels);
    ~RendererPath() override;
    RendererPath(const RendererPath&) = delete;
    RendererPath& operator=(const RendererPath&) = delete;

    bool draw(const PageScreen& screen, bool whole) override;
    void noteTexturesLost() override;
    const char* name() const override;

  private:
    void ensurePrescaleTarget(PixelSize size);
    void drawWithTextures(const PageScreen& screen, const PictureLayout& layout);
    void drawWithScaler(const PageScreen& screen, const PictureLayout& layout);

    SDL_Renderer* renderer_;
    SDL_Texture* page_;
    bool squarePixels_;
    bool softwareRenderer_ = false;
    SDL_Texture* prescaled_ = nullptr;
    PixelSize prescaledSize_;
    SharpScaler scaler_;
    SDL_Texture* scaled_ = nullptr;
};

}  // namespace quorvel::desktop
