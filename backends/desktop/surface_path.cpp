/*
 * Draws the page into the window's SDL surface and sends it to the display, redrawing as little as
 * it can. Each draw fetches the surface, lays out the picture for its size and lets the scaler
 * take in the page, then writes either the changed area or the whole window, borders included. The
 * surface and size remembered from earlier draws decide which.
 */
#include "backends/desktop/surface_path.h"

#include <vector>

#include "backends/desktop/border_caption.h"
#include "page/page_screen.h"

namespace quorvel::desktop {

namespace {

// Formats whose pixels are the scaler's own 0xAARRGGBB words, the alpha ignored or opaque.
bool writesPictureDirectly(const SDL_Surface& surface) {
    // copyArea() counts the pitch in whole pixels, so a byte pitch that is no multiple of four
    // cannot be passed to it.
    return (surface.format->format == SDL_PIXELFORMAT_RGB888 ||
            surface.format->format == SDL_PIXELFORMAT_ARGB8888) &&
           surface.pitch % static_cast<int>(sizeof(std::uint32_t)) == 0;
}

}  // namespace

bool SurfacePath::formatUsable(Uint32 format) {
    // FourCC video formats drop out as well, since SDL counts them as one or two bytes a pixel.
    return format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           SDL_BYTESPERPIXEL(format) == 4;
}

bool SurfacePath::draw(const PageScreen& screen, bool wholeAsked) {
    // A new surface holds nothing yet, and an exposed window may have lost what it showed. A
    // draw that fails leaves the next one to draw everything.
    const SDL_Surface* previous = lastSurface_;
    lastSurface_ = nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
        return false;
    const PixelSize output{surface->w, surface->h};
    const PictureLayout layout = layoutPicture(output, squarePixels_);
    if (layout.picture.width <= 0 || layout.picture.height <= 0)
        return false;
    // The size is compared too, because a new surface can be allocated at the old one's address.
    const bool whole = wholeAsked || surface != previous || !(output == lastSurfaceSize_);
    scaler_.configure(layout);
    // Runs for a whole draw as well, to keep the scaler in step with the page. It uses up the
    // record of what changed, so a draw that fails later can only be made good by a whole one.
    PictureArea area = scaler_.update(screen.shownPixels());
    if (whole)
        area = {{0, scaler_.size().height}, 0, scaler_.size().width};
    // Reached only when the surface and size are unchanged, so the window still shows the right
    // picture and the surface can be remembered again.
    if (area.empty()) {
        lastSurface_ = surface;
        return false;
    }
    const RowBand rows = area.rows;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    // The border is painted only here; a partial draw leaves the old caption standing.
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        const Uint32 grey = SDL_MapRGB(surface->format, CaptionGrey, CaptionGrey, CaptionGrey);
        for (const PixelRect& run : borderCaption(caption(), output, layout.picture)) {
            const SDL_Rect rect{run.x, run.y, run.width, run.height};
            SDL_FillRect(surface, &rect, grey);
        }
    }
    char* topLeft = static_cast<char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(layout.picture.y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(layout.picture.x) * surface->format->BytesPerPixel;
    if (writesPictureDirectly(*surface)) {
        scaler_.copyArea(area, reinterpret_cast<std::uint32_t*>(topLeft),
                         surface->pitch / static_cast<int>(sizeof(std::uint32_t)));
    } else {
        // Row by row through one row of the scaler's own format.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(scaler_.size().width));
        // Full rows are converted even for a narrower area; the columns outside it just receive
        // the same colours again.
        for (int y = rows.first; y < rows.end; ++y) {
            scaler_.copyRows({y, y + 1}, row.data(), 0);  // a pitch of 0: row y lands at the start
            SDL_ConvertPixels(scaler_.size().width, 1, SDL_PIXELFORMAT_ARGB8888, row.data(),
                              scaler_.size().width * static_cast<int>(sizeof(std::uint32_t)),
                              surface->format->format,
                              topLeft + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                              surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);

    // The area counts from the picture's corner, the rectangle from the window's: with the picture
    // at x 40, columns 100 to 164 become x 140, width 64.
    const SDL_Rect changed{layout.picture.x + area.left, layout.picture.y + rows.first,
                           area.right - area.left, rows.count()};
    const int updated = whole ? SDL_UpdateWindowSurface(window_)
                              : SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    if (updated != 0)
        return false;
    lastSurface_ = surface;
    lastSurfaceSize_ = output;
    return true;
}

}  // namespace quorvel::desktop
