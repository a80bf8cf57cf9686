#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/desktop/announcing_printer.h"
#include "platform/desktop/desktop_preferences.h"
#include "platform/desktop/paced_key_source.h"
#include "platform/desktop/paced_speaker.h"
#include "platform/desktop/presenting_command_runner.h"
#include "platform/desktop/program_timeline.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_display.h"
#include "platform/desktop/sdl_events.h"
#include "platform/desktop/session_recorder.h"
#include "platform/file_printer.h"
#include "platform/mt_random.h"
#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/platform.h"
#include "platform/posix_command_runner.h"
#include "platform/queued_keyboard.h"

namespace quorvel::desktop {

struct DesktopOptions {
    DisplayOptions display;
    std::string printerPath = "quorvel-printer.txt";
    std::string recordPath;  // no recording when empty
    std::string toolsDirectory;
    long long startTick = 0;
    int volume = 100;        // percent of the full level
    bool focusPause = true;  // a game in play pauses when the window loses the keyboard
};

// The clock tick that holds the local time of day now.
long long tickOfDayNow();

// The time of day of the program's timeline. Reading it also lets pending window events through
// and presents the page when due, since the falling loop reads it all the time; the keyboard is
// told, as only the falling loop reads the clock.
class PacedClock final : public Clock {
  public:
    PacedClock(const ProgramTimeline& timeline, EventWaiter& events, PacedKeySource* keys = nullptr)
        : timeline_(timeline), events_(events), keys_(keys) {}
    float secondsSinceMidnight() override;

  private:
    const ProgramTimeline& timeline_;
    EventWaiter& events_;
    PacedKeySource* keys_;
};

// The whole machine of a desktop run. Throws NoDisplay when there is no window to be had, and
// FatalError when the recording cannot be written.
class DesktopMachine {
  public:
    explicit DesktopMachine(const DesktopOptions& options);

    Platform platform() {
        return Platform{screen, keyboard, clock, random, speaker, announcingPrinter, commandRunner};
    }

    PageMemory memory;
    PageScreen screen{memory};
    ProgramTimeline timeline;
    std::unique_ptr<SessionRecorder> recorder;
    SdlVideo video;
    SdlDisplay display;
    KeyQueue keyQueue;
    SdlEvents events;
    PacedKeySource keySource{timeline, keyQueue, events, recorder.get()};
    QueuedKeyboard keyboard{keySource};
    PacedClock clock{timeline, events, &keySource};
    MtRandom random;
    SdlAudio audio;
    PacedSpeaker speaker{timeline, keySource, audio.open() ? &audio : nullptr};
    FilePrinter printer;
    AnnouncingPrinter announcingPrinter;
    PosixCommandRunner posixRunner;
    PresentingCommandRunner commandRunner{posixRunner, events};
};

// Takes the window's size, place and full screen from the preferences of the last run, unless the
// options ask for a scale or full screen of their own.
void useRememberedWindow(DesktopOptions& options, const DesktopPreferences& remembered);

// What the window is to remember of this run.
DesktopPreferences preferencesToKeep(const DesktopMachine& machine, const DesktopOptions& options);

}  // namespace quorvel::desktop
