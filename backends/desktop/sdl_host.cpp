#include "backends/desktop/sdl_host.h"

#include <algorithm>

#include "backends/desktop/sdl_display.h"
#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "services/program_end.h"

namespace quorvel::desktop {

namespace {

// A wait with no deadline still wakes now and then; it costs nothing and survives a lost wake-up.
constexpr int LongestWaitMilliseconds = 1000;

}  // namespace

SdlHost::SdlHost(SdlDisplay& display, const PageScreen& screen, realtime::KeyQueue& queue,
                 realtime::PlayState& play, bool focusPause)
    : display_(display), screen_(screen), queue_(queue), play_(play), focusPause_(focusPause) {
    // The mouse means nothing to the game; its motion would only wake the waits.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                        SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
}

std::optional<long long> SdlHost::present(bool atOnce) {
    if (atOnce) {
        display_.presentIfChanged(screen_);
        return std::nullopt;
    }
    display_.presentIfDue(screen_);
    return display_.nanosecondsUntilDue(screen_);
}

bool SdlHost::pictureWaiting() const {
    return display_.nanosecondsUntilDue(screen_).has_value();
}

void SdlHost::endProgram() {
    throw ProgramEnd{0};
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            endProgram();
        case SDL_KEYDOWN: {
            const KeyPress press = translator_.pressed(event.key);
            if (press.effect == KeyEffect::Key) {
                queue_.push(press.key, event.key.repeat != 0);
            } else if (press.effect == KeyEffect::EndProgram) {
                endProgram();
            } else if (press.effect == KeyEffect::ToggleFullscreen && event.key.repeat == 0) {
                display_.toggleFullscreen();
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (std::string& key : translator_.typed(event.text.text))
                queue_.push(std::move(key), translator_.lastPressRepeated());
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                endProgram();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focusPause_)
                play_.wantPause();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                play_.forgetPause();
            display_.noteWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            display_.noteTexturesLost();
            break;
        default:
            break;
    }
}

void SdlHost::takeEvents() {
    // The falling loop takes events twice a poll, right after a wait that has just
    // fetched them from the window system; fetching again so soon finds nothing new and costs a
    // round of system calls, so then only the events already fetched are taken.
    const long long now = realtime::ProgramTimeline::steadyNanoseconds();
    const bool fetch = now - lastFetchNanoseconds_ >= RefetchNanoseconds;
    if (fetch) {
        SDL_PumpEvents();
        lastFetchNanoseconds_ = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(event);
}

void SdlHost::sleep(std::optional<long long> timeout) {
    int milliseconds = LongestWaitMilliseconds;
    if (timeout) {
        const long long rounded = (std::max(0LL, *timeout) + 999'999) / 1'000'000;
        milliseconds = static_cast<int>(std::min<long long>(rounded, LongestWaitMilliseconds));
    }
    // Always with an event to fill: SDL 2.26 mishandles a timed wait without one.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        handle(event);
        // The wait has just fetched what the window system had; fetching again for each event
        // would cost a round of system calls apiece.
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(event);
    }
    lastFetchNanoseconds_ = realtime::ProgramTimeline::steadyNanoseconds();
}

}  // namespace quorvel::desktop
