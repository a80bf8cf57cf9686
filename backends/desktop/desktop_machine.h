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
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "posix/posix_command_runner.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/replay_key_source.h"
#include "realtime/session_recorder.h"
#include "realtime/yield_point.h"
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

// The whole machine of a desktop run: the window, its sound and its printer file on the
// real-time layer, playing or watching a replay. Throws NoDisplay when there is no window to be
// had, and FatalError when the recording cannot be written.
class DesktopMachine {
  public:
    explicit DesktopMachine(const DesktopOptions& options);

    Platform platform() {
        return Platform{screen,  keyboard,          clock,         random,
                        speaker, announcingPrinter, commandRunner, &playState};
    }

    PageMemory memory;
    PageScreen screen{memory};
    realtime::ProgramTimeline timeline;
    std::unique_ptr<realtime::SessionRecorder> recorder;
    SdlVideo video;
    SdlDisplay display;
    realtime::KeyQueue keyQueue;
    realtime::PlayState playState;
    SdlHost host;
    realtime::YieldPoint yield{timeline, host, keyQueue};
    realtime::PacedKeySource keySource{timeline, keyQueue, yield, playState, recorder.get()};
    // While a replay is watched the keyboard is the replay's, which turns live when the player
    // takes over.
    std::unique_ptr<realtime::ReplayKeySource> replay;
    QueuedKeyboard keyboard{replay ? static_cast<KeySource&>(*replay) : keySource};
    realtime::PacedClock clock{timeline, yield};
    MtRandom random;
    SdlAudio audio;
    realtime::PacedSpeaker speaker{timeline, yield, audio.open() ? &audio : nullptr};
    FilePrinter printer;
    AnnouncingPrinter announcingPrinter;
    PosixCommandRunner posixRunner;
    PresentingCommandRunner commandRunner{posixRunner, yield};
};

}  // namespace quorvel::desktop
