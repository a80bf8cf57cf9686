#include "backends/desktop/sdl_display.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "backends/desktop/drawing_path_choice.h"
#include "backends/desktop/hushed_output.h"
#include "backends/desktop/window_icon.h"
#include "page/page_screen.h"
#include "page/palette.h"

namespace quorvel::desktop {

namespace {

// Room left on the desktop for the window's frame and title bar.
constexpr int FrameAllowance = 64;

std::optional<SDL_Rect> usableDesktop() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return std::nullopt;
    return usable;
}

// The largest whole scale whose window fits the usable desktop with room for a frame of the
// usual height, before the window is shown and its own frame can be known; none when SDL cannot
// tell.
std::optional<int> estimatedFittingScale(bool squarePixels) {
    const std::optional<SDL_Rect> usable = usableDesktop();
    if (!usable)
        return std::nullopt;
    return defaultScale({usable->w, usable->h - FrameAllowance}, squarePixels);
}

// The largest whole scale whose window and the frame the window manager has put around it fit the
// usable desktop; none when SDL cannot tell. The frame is known only once the window is shown.
std::optional<int> framedFittingScale(SDL_Window* window, bool squarePixels) {
    const std::optional<SDL_Rect> usable = usableDesktop();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (!usable || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return std::nullopt;
    return defaultScale({usable->w - left - right, usable->h - top - bottom}, squarePixels);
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

SdlDisplay::SdlDisplay(const DisplayOptions& options, SdlVideo& video) : title_(options.title) {
    const bool squarePixels = options.squarePixels;
    std::optional<int> fitting = estimatedFittingScale(squarePixels);
    int scale = options.scale.value_or(fitting.value_or(1));
    if (fitting)
        scale = std::min(scale, *fitting);
    const PixelSize scaled = windowSize(scale, squarePixels);
    windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scaled.width, scaled.height};
    if (options.rememberedWindow) {
        PixelRect remembered = *options.rememberedWindow;
        if (options.scale) {
            remembered.width = scaled.width;
            remembered.height = scaled.height;
        }
        windowed_ = fittedWindow(remembered);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = createWindow(flags);
    try {
        path_ = chooseDrawingPath(
            window_, [&] { return createWindow(flags); }, video, squarePixels);
    } catch (...) {
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        throw;
    }

    // The mouse has no part in the game; its pointer would only sit on the picture.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowWindow(window_);
    // The window manager's frame is known only once the window is shown (SDL waits for it to be
    // mapped, and the frame's extents are set as the window manager takes it in). A window whose
    // size comes from a scale was opened at the size that fits with a frame of the usual height;
    // should its own frame not fit with it, it is made the largest that does, here, before the
    // first picture is drawn: what shows of the larger window is only the moment before there is
    // any picture, so nothing drawn is seen to jump. A remembered size is the player's own and
    // stays.
    const bool sizeFromScale = options.scale || !options.rememberedWindow;
    if (sizeFromScale && !fullscreen()) {
        SDL_PumpEvents();
        fitting = framedFittingScale(window_, squarePixels).value_or(fitting.value_or(scale));
        const int fitted = options.scale ? std::min(*options.scale, *fitting) : *fitting;
        if (fitted != scale)
            fitWindowToScale(fitted, squarePixels);
    }
    if (options.scale && fitting && *options.scale > *fitting) {
        std::fprintf(stderr, "quorvel: --scale %d does not fit on the desktop; using --scale %d\n",
                     *options.scale, *fitting);
    }
    // Drawing the icon runs the digit command a few times; the window need not wait for it.
    setIcon(window_, options.iconCommand);
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        noteFrame();
    }

    SDL_DisplayMode mode{};
    int hertz = 60;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        hertz = mode.refresh_rate;
    }
    refreshInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hertz;
}

// Gives the shown window the size of the scale, centred on the desktop unless it was put where it
// was left and is still wholly on the desktop there.
void SdlDisplay::fitWindowToScale(int scale, bool squarePixels) {
    const PixelSize size = windowSize(scale, squarePixels);
    SDL_SetWindowSize(window_, size.width, size.height);
    windowed_.width = size.width;
    windowed_.height = size.height;
    const PixelRect kept = fittedWindow(windowed_);
    if (kept.x == static_cast<int>(SDL_WINDOWPOS_CENTERED) ||
        kept.y == static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// Hidden until the way of drawing is settled, which may take a second window.
SDL_Window* SdlDisplay::createWindow(Uint32 flags) {
    HushedOutput hushed;
    SDL_Window* window = SDL_CreateWindow(title_.c_str(), windowed_.x, windowed_.y, windowed_.width,
                                          windowed_.height, flags | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        throw NoDisplay{sdlError("cannot open a window")};
    SDL_SetWindowMinimumSize(window, 160, 120);
    return window;
}

SdlDisplay::~SdlDisplay() {
    path_.reset();
    SDL_DestroyWindow(window_);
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

PixelRect SdlDisplay::windowedFrame() const {
    PixelRect frame = windowed_;
    if (frame.x != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        frame.x -= frameLeft_;
    if (frame.y != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        frame.y -= frameTop_;
    return frame;
}

void SdlDisplay::noteFrame() {
    int top = 0;
    int left = 0;
    if (fullscreen() || SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0)
        return;
    frameTop_ = top;
    frameLeft_ = left;
}

bool SdlDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::noteWindowEvent(const SDL_WindowEvent& event) {
    // What the window would come back to out of full screen.
    if (event.event == SDL_WINDOWEVENT_MOVED && !fullscreen()) {
        windowed_.x = event.data1;
        windowed_.y = event.data2;
        noteFrame();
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
    path_->noteTexturesLost();
    windowChanged_ = true;
}

void SdlDisplay::setTitle(const std::string& title) {
    if (title == title_)
        return;
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlDisplay::setCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    windowChanged_ = true;
}

void SdlDisplay::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    windowChanged_ = true;
}

void SdlDisplay::present(const PageScreen& screen) {
    // In a window the title says what the caption would.
    if (path_->setCaption(fullscreen() ? caption_ : std::string()))
        windowChanged_ = true;
    const bool sent = path_->draw(screen, windowChanged_ || !presentedOnce_);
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
