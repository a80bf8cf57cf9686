#include "backends/desktop/desktop_machine.h"

#include "backends/desktop/replay_title.h"

namespace quorvel::desktop {

namespace {

std::unique_ptr<realtime::SessionRecorder> recorderFor(const DesktopOptions& options) {
    if (options.recordPath.empty())
        return nullptr;
    // An existing recording is replaced only once the window is open (see runWindow).
    return std::make_unique<realtime::SessionRecorder>(options.recordPath, options.startTick,
                                                       realtime::SessionRecorder::Placing::AtBegin);
}

DisplayOptions displayOptions(const DesktopOptions& options) {
    DisplayOptions display = options.display;
    if (options.replay)
        display.title = windowTitle(realtime::ReplayStatus{});
    if (!options.toolsDirectory.empty())
        display.iconCommand = options.toolsDirectory + "/CLIPS";
    return display;
}

}  // namespace

DesktopMachine::DesktopMachine(const DesktopOptions& options)
    : state(options.startTick),
      recorder(options.replay ? nullptr : recorderFor(options)),
      display(displayOptions(options), video),
      host(display, state.screen, state.keyQueue, state.playState, options.focusPause),
      audio(options.volume),
      core(state, host, audio.open() ? &audio : nullptr, recorder.get(), options.replay),
      printer(options.printerPath),
      announcingPrinter(printer, options.printerPath),
      posixRunner(state.screen, state.memory, options.toolsDirectory) {
    // Reading the keyboard is where the game has finished whatever run of tones it was making.
    core.callOnKeyboardRead([this] { audio.runEnded(); });
    if (core.replay) {
        display.setCaption(fullScreenCaption(realtime::ReplayStatus{}));
        core.replay->callOnStatus([this](const realtime::ReplayStatus& status) {
            display.setTitle(windowTitle(status));
            display.setCaption(fullScreenCaption(status));
        });
    }
    // The window answers while a drawing command runs, so closing it or Ctrl+C ends the program
    // even then.
    posixRunner.setWhileWaiting([this] { core.yield.whileWorking(); });
    core.yield.setRefreshNanoseconds(display.refreshNanoseconds());
}

}  // namespace quorvel::desktop
