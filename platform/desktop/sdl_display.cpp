#include "platform/desktop/sdl_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/desktop/gpu_probe.h"
#include "platform/desktop/hushed_output.h"
#include "platform/desktop/palette_conversion.h"
#include "platform/desktop/window_icon.h"
#include "platform/page_screen.h"
#include "platform/png_writer.h"

namespace quorvel::desktop {

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Room left on the desktop for the window's frame and title bar.
constexpr int FrameAllowance = 64;

bool softwareRenderingAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

bool rendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && *driver != '\0';
}

// Four bytes a pixel with eight bits a channel: the picture can be written or converted cheaply.
bool surfaceFormatUsable(Uint32 format) {
    return format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           SDL_BYTESPERPIXEL(format) == 4;
}

// Formats whose pixels are the scaler's own 0xAARRGGBB words, the alpha ignored or opaque.
bool writesPictureDirectly(const SDL_Surface& surface) {
    return (surface.format->format == SDL_PIXELFORMAT_RGB888 ||
            surface.format->format == SDL_PIXELFORMAT_ARGB8888) &&
           surface.pitch % static_cast<int>(sizeof(std::uint32_t)) == 0;
}

}  // namespace

SdlVideo::SdlVideo() {
    if (!variableSet("DISPLAY") && !variableSet("WAYLAND_DISPLAY")) {
        throw NoDisplay{"no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    }
    // Without a Wayland display SDL would try Wayland anyway, and its library complains on
    // standard error before SDL goes on; X11 is then the only display there can be.
    if (!variableSet("WAYLAND_DISPLAY") && !variableSet("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    hushSdlLog();
    // A renderer named in SDL_RENDER_DRIVER is taken as it is; there is nothing to ask.
    if (!rendererAsked())
        gpuProbe_ = std::make_unique<GpuProbe>();
    int initialised = 0;
    {
        HushedOutput hushed;
        initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initialised != 0)
        throw NoDisplay{sdlError("cannot open the display")};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) {
        SDL_Quit();
        throw NoDisplay{std::string("no display (SDL chose its ") + (driver ? driver : "unknown") +
                        " video driver, which shows no window)"};
    }
}

bool SdlVideo::gpuRenderer() {
    return gpuProbe_ != nullptr && gpuProbe_->gpuRenderer();
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

namespace {

std::optional<SDL_Rect> usableDesktop() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return std::nullopt;
    return usable;
}

// The largest whole scale whose window fits the usable desktop; none when SDL cannot tell.
std::optional<int> fittingScale(bool squarePixels) {
    const std::optional<SDL_Rect> usable = usableDesktop();
    if (!usable)
        return std::nullopt;
    return defaultScale({usable->w, usable->h - FrameAllowance}, squarePixels);
}

// A remembered window made to fit the desktop as it is now: no larger than its usable area, and
// centred when its old place is no longer wholly on it.
PixelRect fittedWindow(PixelRect window) {
    window.width = std::max(window.width, 160);
    window.height = std::max(window.height, 120);
    const std::optional<SDL_Rect> usable = usableDesktop();
    if (!usable)
        return window;
    window.width = std::min(window.width, usable->w);
    window.height = std::min(window.height, std::max(120, usable->h - FrameAllowance));
    const bool onDesktop = window.x >= usable->x && window.y >= usable->y &&
                           window.x + window.width <= usable->x + usable->w &&
                           window.y + window.height <= usable->y + usable->h;
    if (!onDesktop) {
        window.x = SDL_WINDOWPOS_CENTERED;
        window.y = SDL_WINDOWPOS_CENTERED;
    }
    return window;
}

void setIcon(SDL_Window* window, const std::string& clipsPath) {
    if (clipsPath.empty())
        return;
    const std::vector<Colour> icon = drawWindowIcon(clipsPath);
    if (icon.empty())
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WindowIconSize, WindowIconSize, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    for (int y = 0; y < WindowIconSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(
            static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < WindowIconSize; ++x)
            row[x] = 0xFF000000u | PaletteRgb[icon[y * WindowIconSize + x] & 15];
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

SdlDisplay::SdlDisplay(const DisplayOptions& options, SdlVideo& video)
    : squarePixels_(options.squarePixels) {
    const std::optional<int> fitting = fittingScale(squarePixels_);
    int scale = options.scale.value_or(fitting.value_or(1));
    if (options.scale && fitting && *options.scale > *fitting) {
        std::fprintf(stderr, "quorvel: --scale %d does not fit on the desktop; using --scale %d\n",
                     *options.scale, *fitting);
        scale = *fitting;
    }
    const PixelSize scaled = windowSize(scale, squarePixels_);
    windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scaled.width, scaled.height};
    if (!options.scale && options.rememberedWindow)
        windowed_ = fittedWindow(*options.rememberedWindow);
    const PixelSize size{windowed_.width, windowed_.height};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Hidden until the way of drawing is settled, which may take a second window.
    auto createWindow = [&] {
        HushedOutput hushed;
        window_ = SDL_CreateWindow("Quorvel", windowed_.x, windowed_.y, size.width, size.height,
                                   flags | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr)
            throw NoDisplay{sdlError("cannot open a window")};
        SDL_SetWindowMinimumSize(window_, 160, 120);
    };
    createWindow();
    // A GPU renderer when there is a GPU; otherwise the window's own surface, which lets a present
    // send only the rows that changed, where a software renderer would send the whole window. A
    // renderer named explicitly in SDL_RENDER_DRIVER is taken as it is.
    if (rendererAsked() && !softwareRenderingAsked()) {
        HushedOutput hushed;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    } else if (!rendererAsked() && video.gpuRenderer()) {
        HushedOutput hushed;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ != nullptr && rasterisesOnProcessor(renderer_)) {
            // The probe saw a GPU this process does not get. A window that has held a GL
            // renderer is a GL window; start over with a plain one.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            createWindow();
        }
    }
    if (renderer_ == nullptr && surfaceFormatUsable(SDL_GetWindowPixelFormat(window_))) {
        // SDL would otherwise back the surface with a GPU texture, sent whole at every update.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        drawsOnSurface_ = SDL_GetWindowSurface(window_) != nullptr;
    }
    if (!drawsOnSurface_) {
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            SDL_DestroyWindow(window_);
            throw NoDisplay{sdlError("cannot draw in the window")};
        }
        page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  640, 350);
        if (page_ == nullptr) {
            SDL_DestroyRenderer(renderer_);
            SDL_DestroyWindow(window_);
            throw NoDisplay{sdlError("cannot draw in the window")};
        }
        SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
        SDL_RendererInfo info{};
        softwareRenderer_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    // The mouse has no part in the game; its pointer would only sit on the picture.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowWindow(window_);
    // Drawing the icon runs the digit command a few times; the window need not wait for it.
    setIcon(window_, options.iconCommand);
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }

    SDL_DisplayMode mode{};
    int hertz = 60;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        hertz = mode.refresh_rate;
    }
    refreshInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hertz;
}

SdlDisplay::~SdlDisplay() {
    if (scaled_ != nullptr)
        SDL_DestroyTexture(scaled_);
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    if (page_ != nullptr)
        SDL_DestroyTexture(page_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

const char* SdlDisplay::rendererName() const {
    if (drawsOnSurface_)
        return "window surface";
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

bool SdlDisplay::needsPresent(const PageScreen& screen) const {
    return windowChanged_ || !presentedOnce_ || screen.shownVersion() != presentedVersion_;
}

std::optional<long long> SdlDisplay::nanosecondsUntilDue(const PageScreen& screen) const {
    if (!needsPresent(screen))
        return std::nullopt;
    const auto wait = lastPresent_ + refreshInterval_ - Clock::now();
    return std::max<long long>(0,
                               std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count());
}

void SdlDisplay::presentIfDue(const PageScreen& screen) {
    if (needsPresent(screen) && Clock::now() >= lastPresent_ + refreshInterval_)
        present(screen);
}

bool SdlDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::noteWindowEvent(const SDL_WindowEvent& event) {
    // What the window would come back to out of full screen.
    if (event.event == SDL_WINDOWEVENT_MOVED && !fullscreen()) {
        windowed_.x = event.data1;
        windowed_.y = event.data2;
    }
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen()) {
        windowed_.width = event.data1;
        windowed_.height = event.data2;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            windowChanged_ = true;
            break;
        default:
            break;
    }
}

void SdlDisplay::noteTexturesLost() {
    // The page texture is filled afresh at every present; only the prescale target is rebuilt.
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    prescaled_ = nullptr;
    if (scaled_ != nullptr)
        SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
    windowChanged_ = true;
}

void SdlDisplay::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    windowChanged_ = true;
}

void SdlDisplay::ensurePrescaleTarget(PixelSize size) {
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

void SdlDisplay::drawWithTextures(const PageScreen& screen, const PictureLayout& layout) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) == 0) {
        convertPage(screen.shownPixels(), static_cast<std::uint32_t*>(pixels),
                    pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(page_);
    }
    const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.width,
                          layout.picture.height};
    if (!layout.wholeMultiple() && SDL_RenderTargetSupported(renderer_))
        ensurePrescaleTarget(layout.prescaled);
    if (layout.wholeMultiple() || prescaled_ == nullptr) {
        SDL_RenderCopy(renderer_, page_, nullptr, &target);
    } else {
        SDL_SetRenderTarget(renderer_, prescaled_);
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
    }
}

void SdlDisplay::drawWithScaler(const PageScreen& screen, const PictureLayout& layout) {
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

void SdlDisplay::presentWithRenderer(const PageScreen& screen) {
    PixelSize output;
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const PictureLayout layout = layoutPicture(output, squarePixels_);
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
    SDL_RenderPresent(renderer_);
}

bool SdlDisplay::presentOnSurface(const PageScreen& screen) {
    // A new surface holds nothing yet, and an exposed window may have lost what it showed. A
    // present that fails leaves the next one to draw everything.
    const SDL_Surface* previous = lastSurface_;
    lastSurface_ = nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
        return false;
    const PixelSize output{surface->w, surface->h};
    const PictureLayout layout = layoutPicture(output, squarePixels_);
    if (layout.picture.width <= 0 || layout.picture.height <= 0)
        return false;
    const bool whole =
        windowChanged_ || !presentedOnce_ || surface != previous || !(output == lastSurfaceSize_);
    scaler_.configure(layout);
    PictureArea area = scaler_.update(screen.shownPixels());
    if (whole)
        area = {{0, scaler_.size().height}, 0, scaler_.size().width};
    if (area.empty()) {
        lastSurface_ = surface;
        return false;
    }
    const RowBand rows = area.rows;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    if (whole)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    char* topLeft = static_cast<char*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(layout.picture.y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(layout.picture.x) * surface->format->BytesPerPixel;
    if (writesPictureDirectly(*surface)) {
        scaler_.copyArea(area, reinterpret_cast<std::uint32_t*>(topLeft),
                         surface->pitch / static_cast<int>(sizeof(std::uint32_t)));
    } else {
        // Row by row through one row of the scaler's own format.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(scaler_.size().width));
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

bool SdlDisplay::draw(const PageScreen& screen) {
    if (drawsOnSurface_)
        return presentOnSurface(screen);
    presentWithRenderer(screen);
    return true;
}

void SdlDisplay::present(const PageScreen& screen) {
    const bool sent = draw(screen);
    // Even a present that failed counts as done, so that a window that cannot be drawn in is not
    // retried at every refresh; the next change or window event tries again.
    presentedVersion_ = screen.shownVersion();
    presentedOnce_ = true;
    windowChanged_ = false;
    lastPresent_ = Clock::now();
    if (sent)
        ++presentCount_;
}

void SdlDisplay::presentIfChanged(const PageScreen& screen) {
    if (needsPresent(screen))
        present(screen);
}

}  // namespace quorvel::desktop
