// How long a link to a real game is: a 5-minute game of about 400 moves, played on the window's
// real-time pacing by a player who presses keys at random moments (a move every 0.7 s on
// average while a block falls), recorded as the window records it, and written as a code.
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "app/run_program.h"
#include "machine/executable_location.h"
#include "machine/file_printer.h"
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "posix/posix_command_runner.h"
#include "realtime/host.h"
#include "realtime/key_log.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"
#include "recording/recording_code.h"
#include "recording/recording_text.h"
#include "services/key_codes.h"
#include "services/program_end.h"

namespace {

using namespace quorvel;

constexpr long long Second = 1'000'000'000;
constexpr long long GameLength = 300 * Second;

// The session as the window's recorder keeps it.
class RecordingKeyLog final : public realtime::KeyLog {
  public:
    void timePassed(long long units) override { waiting_ += units; }
    void keyTaken(const std::string& key) override {
        recording.steps.push_back({waiting_, key});
        waiting_ = 0;
    }
    void finish() {
        if (waiting_ > 0)
            recording.steps.push_back({waiting_, ""});
        waiting_ = 0;
    }
    recording::Recording recording;

  private:
    long long waiting_ = 0;
};

// A monotonic clock that moves only when the program sleeps, and a player on it: while a block
// falls, LEFT or RIGHT at random moments; elsewhere (the title, the menu, the end of a game) the
// keys that start a game again, a second apart.
class PlayingHost final : public realtime::Host {
  public:
    PlayingHost(realtime::KeyQueue& queue, const realtime::PlayState& play)
        : queue_(queue), play_(play) {}

    long long now = Second;
    int moves = 0;

    void takeEvents() override {
        if (now >= GameLength)
            throw ProgramEnd{0};
        while (now >= nextPress_) {
            if (play_.playing()) {
                queue_.push(keys::extended(coin_(random_) ? keys::ScanLeft : keys::ScanRight),
                            false);
                ++moves;
                nextPress_ += static_cast<long long>(moveGap_(random_) * Second);
            } else {
                queue_.push(menuKeys_[menuKey_++ % 2], false);
                nextPress_ += Second;
            }
        }
    }
    std::optional<long long> present(bool) override { return std::nullopt; }
    void sleep(std::optional<long long> nanoseconds) override {
        const long long until = nanoseconds ? now + *nanoseconds : nextPress_;
        now = std::max(now, std::min(until, nextPress_));
        // Drawing and the rest of the program take a little real time too.
        now += 150'000;
        takeEvents();
    }

  private:
    realtime::KeyQueue& queue_;
    const realtime::PlayState& play_;
    std::mt19937 random_{20261226};
    std::bernoulli_distribution coin_{0.5};
    std::exponential_distribution<double> moveGap_{1 / 0.7};
    const std::string menuKeys_[2] = {std::string(keys::EscapeKey), "1"};
    int menuKey_ = 1;
    long long nextPress_ = 2 * Second;
};

}  // namespace

// With --text, the recording itself is written on standard output instead.
int main(int argc, char** argv) {
    const long long startTick = 786'521;
    PageMemory memory;
    PageScreen screen{memory};
    realtime::KeyQueue queue;
    realtime::PlayState play;
    PlayingHost host(queue, play);
    realtime::ProgramTimeline timeline(startTick, [&] { return host.now; });
    realtime::YieldPoint yield{timeline, host, queue};
    RecordingKeyLog log;
    log.recording.startTick = startTick;
    realtime::PacedKeySource keySource{timeline, queue, yield, play, &log};
    QueuedKeyboard keyboard{keySource};
    realtime::PacedClock clock{timeline, yield};
    MtRandom random;
    realtime::PacedSpeaker speaker{timeline, yield, nullptr};
    FilePrinter printer("/dev/null");
    PosixCommandRunner commands(screen, memory, drawingCommandsDirectory());
    const Platform platform{screen, keyboard, clock, random, speaker, printer, commands, &play};
    if (runProgram(platform) != 0)
        return 1;
    log.finish();
    if (argc > 1 && std::string(argv[1]) == "--text") {
        std::fputs(recording::recordingText(log.recording).c_str(), stdout);
        return 0;
    }
    const std::string code = recording::recordingCode(log.recording);
    std::printf(
        "link: %zu characters of code (#replay= adds 8) for a %lld-second game of %d moves "
        "and %zu keys in all; goal at most 2000\n",
        code.size(), GameLength / Second, host.moves, log.recording.steps.size());
    return code.size() + 8 <= 2000 ? 0 : 1;
}
