/*
 * Draws a page into an SDL renderer by one of two routes, chosen once at construction. The texture
 * route uploads the page and lets the renderer scale it, through an intermediate target when the
 * picture is no whole multiple. The software route has the scaler write the finished picture into
 * a streaming texture, and falls back to the first route if that texture cannot be made. Each draw
 * computes the layout afresh, so a resized output needs no separate notice, and the cached
 * textures are remade when their sizes change.
 */
#include "backends/desktop/renderer_path.h"

#include <vector>

#include "backends/desktop/border_caption.h"
#include "backends/desktop/palette_conversion.h"
#include "page/page_screen.h"

namespace quorvel::desktop {

RendererPath::RendererPath(SDL_Renderer* renderer, SDL_Texture* page, bool squarePixels)
    : renderer_(renderer), page_(page), squarePixels_(squarePixels) {
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    SDL_RendererInfo info{};
    // If the query fails this stays false and the texture route is used.
    softwareRenderer_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Textures go before the renderer, because destroying an SDL renderer frees its textures and their
// pointers would then dangle.
RendererPath::~RendererPath() {
    if (scaled_ != nullptr)
        SDL_DestroyTexture(scaled_);
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    SDL_DestroyTexture(page_);
    SDL_DestroyRenderer(renderer_);
}

const char* RendererPath::name() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void RendererPath::noteTexturesLost() {
    // The page texture is filled afresh at every draw; only the scaled pictures are rebuilt.
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    // Null makes the next draw create the texture again, even at an unchanged size.
    prescaled_ = nullptr;
    if (scaled_ != nullptr)
        SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
}

// Leaves prescaled_ null when creation fails. The caller then copies the page straight to the
// window, and the next draw that needs the target tries again.
void RendererPath::ensurePrescaleTarget(PixelSize size) {
    if (prescaled_ != nullptr && prescaledSize_ == size)
        return;
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   size.width, size.height);
    prescaledSize_ = size;
    if (prescaled_ != nullptr)
        SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
}

void RendererPath::drawWithTextures(const PageScreen& screen, const PictureLayout& layout) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) == 0) {
        // SDL gives the pitch in bytes, while the conversion counts in 32-bit pixels.
        convertPage(screen.shownPixels(), static_cast<std::uint32_t*>(pixels),
                    pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(page_);
    }
    const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.width,
                          layout.picture.height};
    if (!layout.wholeMultiple() && SDL_RenderTargetSupported(renderer_))
        ensurePrescaleTarget(layout.prescaled);
    // A target left from an earlier layout is passed over when the picture is a whole multiple,
    // since one nearest-neighbour copy is already exact.
    if (layout.wholeMultiple() || prescaled_ == nullptr) {
        SDL_RenderCopy(renderer_, page_, nullptr, &target);
    } else {
        SDL_SetRenderTarget(renderer_, prescaled_);
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        // The window must be the target again before the second copy, which reads from prescaled_.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
    }
}

void RendererPath::drawWithScaler(const PageScreen& screen, const PictureLayout& layout) {
    // Read before configure, which may change it; comparing the two sizes tells whether the
    // texture still fits.
    const PixelSize before = scaler_.size();
    scaler_.configure(layout);
    if (scaled_ == nullptr || !(scaler_.size() == before)) {
        if (scaled_ != nullptr)
            SDL_DestroyTexture(scaled_);
        scaled_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              scaler_.size().width, scaler_.size().height);
    }
    if (scaled_ == nullptr) {
        drawWithTextures(screen, layout);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) == 0) {
        scaler_.render(screen.shownPixels(), static_cast<std::uint32_t*>(pixels),
                       pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(scaled_);
    }
    const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.width,
                          layout.picture.height};
    SDL_RenderCopy(renderer_, scaled_, nullptr, &target);
}

bool RendererPath::draw(const PageScreen& screen, bool) {
    // A renderer draws the whole window at every present.
    PixelSize output;
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const PictureLayout layout = layoutPicture(output, squarePixels_);
    // Clearing, the picture and the caption must all land in the window, not in a texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    // The black bands beside the picture; a picture that fills the window needs no clearing.
    if (!(layout.picture == PixelRect{0, 0, output.width, output.height})) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (softwareRenderer_)
        drawWithScaler(screen, layout);
    else
        drawWithTextures(screen, layout);
    // Drawn after the picture and before the present, so that it appears in the same frame.
    const std::vector<PixelRect> caption = borderCaption(this->caption(), output, layout.picture);
    if (!caption.empty()) {
        std::vector<SDL_Rect> rects;
        for (const PixelRect& run : caption)
            rects.push_back({run.x, run.y, run.width, run.height});
        SDL_SetRenderDrawColor(renderer_, CaptionGrey, CaptionGrey, CaptionGrey, 255);
        SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace quorvel::desktop
