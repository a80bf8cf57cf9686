#pragma once

#include <string>

#include "platform/file_printer.h"
#include "platform/headless/script.h"
#include "platform/headless/script_key_source.h"
#include "platform/headless/virtual_speaker.h"
#include "platform/headless/virtual_timeline.h"
#include "platform/in_process_command_runner.h"
#include "platform/mt_random.h"
#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/platform.h"
#include "platform/posix_command_runner.h"
#include "platform/queued_keyboard.h"

namespace quorvel::headless {

// A build for a system that cannot start programs runs the drawing commands in-process.
#ifdef QUORVEL_IN_PROCESS_COMMANDS
using HeadlessCommandRunner = InProcessCommandRunner;
#else
using HeadlessCommandRunner = PosixCommandRunner;
#endif

struct HeadlessOptions {
    Script script;
    double startSeconds = 43200.0;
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
    HeadlessCommandRunner commandRunner;
};

}  // namespace quorvel::headless
