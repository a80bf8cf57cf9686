/*
 * Builds the parts of a desktop run from its DesktopOptions and carries window settings between
 * those options and the preferences kept from run to run. The remembered window has to be put into
 * the options before a DesktopMachine is made from them, since the constructor hands the display
 * its own copy. What to keep is read back from the machine's display, so the machine must still
 * exist then.
 */
#include "platform/desktop/desktop_machine.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace quorvel::desktop {

namespace {

std::unique_ptr<SessionRecorder> recorderFor(const DesktopOptions& options) {
    if (options.recordPath.empty())
        return nullptr;
    return std::make_unique<SessionRecorder>(options.recordPath, options.startTick);
}

DisplayOptions displayOptions(const DesktopOptions& options) {
    DisplayOptions display = options.display;
    if (!options.toolsDirectory.empty())
        display.iconCommand = options.toolsDirectory + "/CLIPS";
    return display;
}

}  // namespace

long long tickOfDayNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = (local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec +
                           static_cast<double>(now.tv_nsec) / 1e9;
    // In the last moments of the day the division passes the counter's range: 23:59:59.9 gives
    // tick 1573040, which the clamp brings back to 1573039.
    const long long tick = static_cast<long long>(std::floor(seconds / TickSeconds));
    return std::clamp<long long>(tick, 0, TicksPerDay - 1);
}

float PacedClock::secondsSinceMidnight() {
    // Window events go first, so a key pressed by now is taken in before the time is read.
    events_.handlePendingEvents();
    if (keys_ != nullptr)
        keys_->noteClockRead();
    return secondsForTick(timeline_.wholeTicks());
}

void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered) {
    if (options.display.scale)
        return;
    options.display.fullscreen = options.display.fullscreen || remembered.fullscreen;
    if (remembered.width && remembered.height) {
        options.display.rememberedWindow = PixelRect{remembered.x.value_or(SDL_WINDOWPOS_CENTERED),
                                                     remembered.y.value_or(SDL_WINDOWPOS_CENTERED),
                                                     *remembered.width, *remembered.height};
    }
}

DesktopPreferences preferencesToKeep(const DesktopMachine& machine, const DesktopOptions& options) {
    const PixelRect window = machine.display.windowedPlace();
    DesktopPreferences kept;
    // SDL's centring marker is no real place, so that axis stays unset and is centred again next
    // time.
    if (window.x != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.x = window.x;
    if (window.y != static_cast<int>(SDL_WINDOWPOS_CENTERED))
        kept.y = window.y;
    kept.width = window.width;
    kept.height = window.height;
    kept.fullscreen = machine.display.fullscreen();
    kept.volume = options.volume;
    return kept;
}

// Members are initialised in the header's order, not by this list, which is what lets keySource
// take the recorder's pointer and speaker ask whether audio opened.
DesktopMachine::DesktopMachine(const DesktopOptions& options)
    : timeline(options.startTick),
      recorder(recorderFor(options)),
      display(displayOptions(options), video),
      events(display, screen, keyQueue, options.focusPause),
      audio(options.volume),
      printer(options.printerPath),
      announcingPrinter(printer, options.printerPath),
      posixRunner(screen, memory, options.toolsDirectory) {
    // Reading the keyboard is where the game has finished whatever run of tones it was making.
    keySource.callOnKeyboardRead([this] { audio.runEnded(); });
    keySource.watchScreen(screen);
}

}  // namespace quorvel::desktop
