#pragma once

#include <memory>
#include <string>

#include "backends/headless/script_key_source.h"
#include "backends/headless/virtual_speaker.h"
#include "backends/headless/virtual_timeline.h"
#include "machine/drawing_command_system.h"
#include "machine/file_printer.h"
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "script/script.h"
#include "services/platform.h"
#include "services/start_time.h"

namespace quorvel::headless {

struct HeadlessOptions {
    scripts::Script script;
    double startSeconds = DefaultStartSeconds;
    std::string printerPath = "quorvel-printer.txt";
    std::string tonesPath;  // no tone log when empty
    std::string toolsDirectory;
};

// The whole machine of a headless run: virtual clock, scripted keys, silent logged speaker, the
// real pages, printer file and command runner.
class HeadlessMachine {
  public:
    explicit HeadlessMachine(HeadlessOptions options);

    Platform platform() {
        return Platform{screen, keyboard, clock, random, speaker, printer, commandRunner};
    }

    PageMemory memory;
    PageScreen screen{memory};
    VirtualTimeline timeline;
    VirtualClock clock{timeline};
    ScriptKeySource keySource;
    QueuedKeyboard keyboard{keySource};
    MtRandom random;
    VirtualSpeaker speaker;
    FilePrinter printer;
    // The build's own way of running the drawing commands (see drawing_command_system.h).
    std::unique_ptr<CommandRunner> drawingCommands;
    CommandRunner& commandRunner;
};

}  // namespace quorvel::headless
