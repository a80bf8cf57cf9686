#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/page_host.h"
#include "machine/in_process_command_runner.h"
#include "realtime/realtime_machine.h"
#include "realtime/recording_log.h"
#include "realtime/tone_sink.h"
#include "services/platform.h"
#include "services/printer.h"

namespace quorvel::web {

// Tones through the page's Web Audio, which queues each after the one before by its own clock.
class PageToneSink final : public realtime::ToneSink {
  public:
    void playTone(std::int16_t frequency, double seconds, long long startNanoseconds) override;
};

// The printer as downloads: each form (everything up to and including its form feed) is offered
// as quorvel-printer.txt, byte for byte what the desktop appends to its printer file.
class DownloadPrinter final : public Printer {
  public:
    static constexpr const char* FileName = "quorvel-printer.txt";
    void printLine(std::string_view text) override;

  private:
    std::string form_;
};

// The tick at which the page's program starts: the one that holds ?start-time=SECONDS, as
// --start-time does, or the local time of day. Throws FatalError for a start-time that is not
// seconds from 0 to below 86400.
long long pageStartTick();

// The whole machine of the game in a browser page. Every key the game takes, with the time
// before it, goes to the session's log. With a recording to replay the keyboard is the replay's
// until the player takes over; the session's log then starts afresh.
class WebMachine {
  public:
    WebMachine(long long startTick, realtime::RecordingLog& log,
               std::optional<recording::Recording> replay);

    Platform platform() { return core.platform(printer, commandRunner); }

    // Made in this order: the real-time state, the page's host over it, the tones, and the
    // real-time machine over them (see RealtimeMachine).
    realtime::RealtimeState state;
    PageHost host{state.screen, state.keyQueue, state.playState};
    realtime::RecordingLog& log;
    PageToneSink tones;
    realtime::RealtimeMachine core;
    DownloadPrinter printer;
    InProcessCommandRunner commandRunner{state.screen, state.memory};
};

// The machine of the page's address: the replay of its "#replay=" fragment when it has one,
// starting at the replay's own start, or a game starting at pageStartTick(). The session's log is
// made here and kept in `log`, which outlives the machine so the session can be shared after its
// end. A refused code is reported to the page and throws ProgramEnd with status 2.
std::unique_ptr<WebMachine> startPage(std::unique_ptr<realtime::RecordingLog>& log);

// Shows the final picture and tells the page that the program has ended.
void endPage(WebMachine* machine, int status);

}  // namespace quorvel::web
