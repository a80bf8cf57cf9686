// A recording played two ways for tests: by the headless program from the script it stands for,
// and watched on the real-time layer over a simulated backend. Both runs write the same kind of
// trace: each new picture the game shows when it reads the keyboard, each key it takes and each
// tone it plays, with the logical time of each.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_program.h"
#include "app/start_up.h"
#include "backends/headless/script_key_source.h"
#include "backends/headless/virtual_speaker.h"
#include "backends/headless/virtual_timeline.h"
#include "machine/in_process_command_runner.h"
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "program/program.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/replay_key_source.h"
#include "realtime/tone_sink.h"
#include "realtime/yield_point.h"
#include "recording/recording.h"
#include "recording/recording_keys.h"
#include "script/script.h"
#include "services/clock.h"
#include "services/key_source.h"
#include "services/program_end.h"
#include "tests/realtime/no_printer.h"
#include "tests/realtime/simulated_host.h"

namespace quorvel::realtime::testing {

constexpr long long UnitsPerTick = ProgramTimeline::UnitsPerTick;

// The recording a headless script of start-time, wait and key lines stands for: every key a step
// of its own, after the time waited before it, and every other wait a step of its own.
inline recording::Recording recordingOf(std::string_view scriptText) {
    const scripts::Script script = scripts::parseScript(scriptText, "recording");
    recording::Recording recording;
    recording.startTick =
        static_cast<long long>(std::floor(script.startSeconds.value_or(43200.0) / TickSeconds));
    long long waited = 0;
    for (const scripts::ScriptCommand& command : script.commands) {
        if (const auto* wait = std::get_if<scripts::Wait>(&command)) {
            // Each wait line a step of its own, as the headless keyboard takes them.
            if (waited > 0)
                recording.steps.push_back({waited, ""});
            waited = std::llround(wait->seconds / TickSeconds * UnitsPerTick);
        } else if (const auto* keys = std::get_if<scripts::QueueKeys>(&command)) {
            for (std::string_view rest = keys->keys; !rest.empty();) {
                const std::string_view key = scripts::firstKey(rest);
                recording.steps.push_back({waited, std::string(key)});
                waited = 0;
                rest.remove_prefix(key.size());
            }
        }
    }
    if (waited > 0)
        recording.steps.push_back({waited, ""});
    return recording;
}

// The headless script of a recording, as the headless program would be given it: waits to a
// thousandth of a nanosecond, which brings each back to the same millionth of a tick.
inline scripts::Script scriptOf(const recording::Recording& recording) {
    auto seconds = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.12f", value);
        return std::string(text);
    };
    std::string text = "start-time " +
                       seconds((static_cast<double>(recording.startTick) + 0.5) * TickSeconds) +
                       "\n";
    for (const recording::Step& step : recording.steps) {
        if (step.waitUnits > 0)
            text += "wait " +
                    seconds(static_cast<double>(step.waitUnits) / UnitsPerTick * TickSeconds) +
                    "\n";
        if (!step.key.empty())
            text += "key " + *recording::keyName(step.key) + "\n";
    }
    return scripts::parseScript(text, "replayed");
}

using Trace = std::vector<std::string>;

inline std::string pictureLine(std::span<const Colour, PageBytes> pixels) {
    return "picture " + std::to_string(std::hash<std::string_view>{}(std::string_view(
                            reinterpret_cast<const char*>(pixels.data()), pixels.size())));
}

inline std::string at(long long units) {
    return " at " + std::to_string(units);
}

// Writes the shown picture, when it changed, at every keyboard read, and each key taken.
class TracedKeys final : public KeySource {
  public:
    TracedKeys(KeySource& source, std::function<long long()> now, const PageScreen& screen,
               Trace& trace)
        : source_(source), now_(std::move(now)), screen_(screen), trace_(trace) {}

    std::optional<std::string> takeKey(KeyWait wait) override {
        std::string picture = pictureLine(screen_.shownPixels());
        if (picture != lastPicture_)
            trace_.push_back(picture + at(now_()));
        lastPicture_ = std::move(picture);
        std::optional<std::string> key = source_.takeKey(wait);
        if (key) {
            std::string code;
            for (char c : *key)
                code += std::to_string(static_cast<unsigned char>(c)) + ".";
            trace_.push_back("key " + code + at(now_()));
        }
        return key;
    }

  private:
    KeySource& source_;
    std::function<long long()> now_;
    const PageScreen& screen_;
    Trace& trace_;
    std::string lastPicture_;
};

class TracedSpeaker final : public Speaker {
  public:
    TracedSpeaker(Speaker& speaker, std::function<long long()> now, Trace& trace)
        : speaker_(speaker), now_(std::move(now)), trace_(trace) {}

    void playTone(std::int16_t frequency, float durationTicks) override {
        char line[64];
        std::snprintf(line, sizeof line, "tone %d %g", frequency,
                      static_cast<double>(durationTicks));
        trace_.push_back(line + at(now_()));
        speaker_.playTone(frequency, durationTicks);
    }

  private:
    Speaker& speaker_;
    std::function<long long()> now_;
    Trace& trace_;
};

// Every reading of the game's clock, in the order the game took them.
class ReadClock final : public Clock {
  public:
    explicit ReadClock(Clock& clock) : clock_(clock) {}
    float secondsSinceMidnight() override {
        readings.push_back(clock_.secondsSinceMidnight());
        return readings.back();
    }
    std::vector<float> readings;

  private:
    Clock& clock_;
};

// The tones handed to the sound device.
class HeardTones final : public ToneSink {
  public:
    void playTone(std::int16_t, double, long long) override { ++count; }
    int count = 0;
};

struct HeadlessRun {
    Trace trace;
    long long end = 0;  // logical time when the program ended
    std::vector<Colour> lastPicture;
};

// The headless program on the recording's script, to its end.
inline HeadlessRun headlessRun(const recording::Recording& recording) {
    HeadlessRun run;
    scripts::Script script = scriptOf(recording);
    headless::VirtualTimeline timeline(*script.startSeconds);
    PageMemory memory;
    PageScreen screen(memory);
    headless::ScriptKeySource source(std::move(script), timeline, screen);
    auto now = [&] { return timeline.now(); };
    TracedKeys keys(source, now, screen, run.trace);
    QueuedKeyboard keyboard(keys);
    headless::VirtualClock clock(timeline);
    headless::VirtualSpeaker virtualSpeaker(timeline, "");
    TracedSpeaker speaker(virtualSpeaker, now, run.trace);
    MtRandom random;
    InProcessCommandRunner commandRunner(screen, memory);
    NoPrinter printer;
    Program program(Platform{screen, keyboard, clock, random, speaker, printer, commandRunner});
    try {
        startUp(program);
    } catch (const ProgramEnd&) {
    }
    run.end = timeline.now();
    run.lastPicture.assign(screen.shownPixels().begin(), screen.shownPixels().end());
    return run;
}

// A recording watched on the real-time layer, over a simulated backend whose player presses the
// keys given, with the live keyboard behind it.
struct WatchedReplay {
    WatchedReplay(const recording::Recording& recording, std::vector<SimulatedHost::Press> presses)
        : host(queue, std::move(presses)),
          timeline(recording.startTick, [this] { return host.now; }),
          replay(timeline, queue, yield, play, recording, live) {
        replay.callOnStatus([this](const ReplayStatus& status) {
            statuses.push_back(status);
            if (status.state == ReplayStatus::State::Over) {
                overAt = host.now;
                overLogical = timeline.logical();
                overReal = timeline.real();
            }
        });
    }

    Platform platform() {
        return Platform{screen,  keyboard, readClock,     random,
                        speaker, printer,  commandRunner, &play};
    }

    // Runs the replay as the program runs it, to the hand-over and the live program's end.
    int runProgram() {
        return quorvel::runProgram(platform(), [this] { replay.programEnded(); });
    }

    // Runs the replayed program up to the hand-over.
    void runToHandOver() {
        Program program(platform());
        try {
            startUp(program);
            replay.programEnded();
        } catch (const HandOverToPlayer&) {
            handedOver = true;
        }
    }

    Trace trace;
    KeyQueue queue;
    SimulatedHost host;
    ProgramTimeline timeline;
    PlayState play;
    YieldPoint yield{timeline, host, queue};
    PacedKeySource live{timeline, queue, yield, play, nullptr};
    ReplayKeySource replay;
    std::function<long long()> now = [this] { return timeline.logical(); };
    PageMemory memory;
    PageScreen screen{memory};
    TracedKeys keys{replay, now, screen, trace};
    QueuedKeyboard keyboard{keys};
    PacedClock clock{timeline, yield};
    ReadClock readClock{clock};
    HeardTones heard;
    PacedSpeaker pacedSpeaker{timeline, yield, &heard};
    TracedSpeaker speaker{pacedSpeaker, now, trace};
    MtRandom random;
    InProcessCommandRunner commandRunner{screen, memory};
    NoPrinter printer;

    std::vector<ReplayStatus> statuses;
    bool handedOver = false;
    long long startedAt = host.now;
    std::optional<long long> overAt;
    long long overLogical = 0;
    long long overReal = 0;
};

}  // namespace quorvel::realtime::testing
