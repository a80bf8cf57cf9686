#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/announcing_printer.h"
#include "platform/desktop/presenting_command_runner.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_display.h"
#include "platform/desktop/sdl_events.h"
#include "platform/file_printer.h"
#include "platform/mt_random.h"
#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/platform.h"
#include "platform/posix_command_runner.h"
#include "platform/queued_keyboard.h"
#include "platform/realtime/key_queue.h"
#include "platform/realtime/paced_clock.h"
#include "platform/realtime/paced_key_source.h"
#include "platform/realtime/paced_speaker.h"
#include "platform/realtime/play_state.h"
#include "platform/realtime/program_timeline.h"
#include "platform/realtime/replay_key_source.h"
#include "platform/realtime/session_recorder.h"
#include "platform/realtime/yield_point.h"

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
    SdlEvents events;
    realtime::YieldPoint yield{timeline, events, keyQueue};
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
