#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop/paced_key_source.h"
#include "platform/desktop/paced_speaker.h"
#include "platform/desktop/program_timeline.h"
#include "platform/in_process_command_runner.h"
#include "platform/mt_random.h"
#include "platform/page_memory.h"
#include "platform/page_screen.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/queued_keyboard.h"
#include "platform/web/play_watch.h"

namespace quorvel::web {

// The page's side of waiting: keys the page has queued join the type-ahead queue, and the shown
// page is copied to the canvas whenever it has changed. Sleeping hands control back to the
// browser until a key comes or the time is up.
class PageEvents final : public desktop::EventWaiter {
  public:
    PageEvents(const PageScreen& screen, desktop::KeyQueue& queue)
        : screen_(screen), queue_(queue) {}

    void handlePendingEvents() override;
    void waitForEvents(std::optional<long long> timeoutNanoseconds) override;
    // Copies the shown page to the canvas if it has changed since the last time.
    void present();

  private:
    const PageScreen& screen_;
    desktop::KeyQueue& queue_;
    std::optional<std::uint64_t> presentedVersion_;
    std::vector<std::uint32_t> picture_;
};

// The keyboard queue as the desktop paces it, telling the page when a block is falling.
class WatchedKeySource final : public KeySource {
  public:
    WatchedKeySource(KeySource& source, PlayWatch& watch) : source_(source), watch_(watch) {}
    std::optional<std::string> takeKey(KeyWait wait) override;

  private:
    KeySource& source_;
    PlayWatch& watch_;
};

// The time of day of the program's timeline; reading it lets the page's keys in and shows the
// picture, since the falling loop reads it all the time.
class PageClock final : public Clock {
  public:
    PageClock(const desktop::ProgramTimeline& timeline, desktop::EventWaiter& events,
              PlayWatch& watch)
        : timeline_(timeline), events_(events), watch_(watch) {}
    float secondsSinceMidnight() override;

  private:
    const desktop::ProgramTimeline& timeline_;
    desktop::EventWaiter& events_;
    PlayWatch& watch_;
};

// Tones through the page's Web Audio, which queues each after the one before by its own clock.
class PageToneSink final : public desktop::ToneSink {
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

// The whole machine of the game in a browser page.
class WebMachine {
  public:
    explicit WebMachine(long long startTick) : timeline(startTick) {}

    Platform platform() {
        return Platform{screen, keyboard, clock, random, speaker, printer, commandRunner};
    }

    PageMemory memory;
    PageScreen screen{memory};
    desktop::ProgramTimeline timeline;
    desktop::KeyQueue keyQueue;
    PlayWatch playWatch;
    PageEvents events{screen, keyQueue};
    desktop::PacedKeySource pacedKeys{timeline, keyQueue, events, nullptr};
    WatchedKeySource keySource{pacedKeys, playWatch};
    QueuedKeyboard keyboard{keySource};
    PageClock clock{timeline, events, playWatch};
    MtRandom random;
    PageToneSink tones;
    desktop::PacedSpeaker speaker{timeline, pacedKeys, &tones};
    DownloadPrinter printer;
    InProcessCommandRunner commandRunner{screen, memory};
};

// Shows the final picture and tells the page that the program has ended.
void endPage(WebMachine* machine, int status);

}  // namespace quorvel::web
