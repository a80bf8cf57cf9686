#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/announcing_printer.h"
#include "backends/desktop/presenting_command_runner.h"
#include "backends/desktop/sdl_audio.h"
#include "backends/desktop/sdl_display.h"
#include "backends/desktop/sdl_host.h"
#include "machine/file_printer.h"
#include "posix/posix_command_runner.h"
#include "realtime/realtime_machine.h"
#include "realtime/session_recorder.h"
#include "services/platform.h"

namespace quorvel::desktop {

struct DesktopOptions {
    DisplayOptions display;
    std::string printerPath = "quorvel-printer.txt";
    std::string recordPath;  // no recording when empty
    std::string toolsDirectory;
    long long startTick = 0;
    int volume = 100;        // percent of the full level
    bool focusPause = true;  // a game in play pauses when the window loses the keyboard
    // A recording to watch, which the player's keys steer until they take over; startTick is then
    // its start.
    std::optional<recording::Recording> replay;
};

// The whole machine of a desktop run: the window, its sound and its printer file under the
// real-time machine, playing or watching a replay. Throws NoDisplay when there is no window to be
// had, and FatalError when the recording cannot be written.
class DesktopMachine {
  public:
    explicit DesktopMachine(const DesktopOptions& options);

    Platform platform() { return core.platform(announcingPrinter, commandRunner); }

    // Made in this order, and gone in the opposite one. The real-time state comes first (its
    // timeline starts with it), then the recording's file, so a recording that cannot be written
    // stops the run before any window opens; the window, and its host over the window and the
    // state; the sound device, opened as the real-time machine is made over the host and it; the
    // printer file; and last the command runner, which yields at the machine's yield point while a
    // command runs.
    realtime::RealtimeState state;
    std::unique_ptr<realtime::SessionRecorder> recorder;
    SdlVideo video;
    SdlDisplay display;
    SdlHost host;
    SdlAudio audio;
    realtime::RealtimeMachine core;
    FilePrinter printer;
    AnnouncingPrinter announcingPrinter;
    PosixCommandRunner posixRunner;
    PresentingCommandRunner commandRunner{posixRunner, core.yield};
};

}  // namespace quorvel::desktop
