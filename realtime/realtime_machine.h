#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "realtime/key_queue.h"
#include "realtime/paced_clock.h"
#include "realtime/paced_key_source.h"
#include "realtime/paced_speaker.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/replay_key_source.h"
#include "realtime/yield_point.h"
#include "recording/recording.h"
#include "services/platform.h"

namespace quorvel::realtime {

class Host;
class KeyLog;
class ToneSink;

// What the real-time machine and a backend's host are both made over: the pages the game draws on
// and the host shows, the program's timeline, the queue the host's keys join, and the play state
// the host asks for a pause. None of it calls anything, so it is made first, and the timeline
// starts there, before any window opens: the time a window takes to open passes on the game's
// clock as it does on the wall's. The host is made over it next, and the RealtimeMachine over both.
struct RealtimeState {
    // Starts at the beginning of the tick, real time read from the steady clock or from
    // `nanoseconds`, anything a ProgramTimeline::NanosecondSource is made from. The source is made
    // in the timeline itself rather than handed on: handing on a std::function moves it, code the
    // page would carry, and whose call through the table looks to the page's list of the functions
    // that can wait (backends/web/asyncify_waits.mjs) as if it could.
    explicit RealtimeState(long long startTick) : timeline(startTick) {}
    template <typename Nanoseconds>
    RealtimeState(long long startTick, Nanoseconds nanoseconds)
        : timeline(startTick, std::move(nanoseconds)) {}

    PageMemory memory;
    PageScreen screen{memory};
    ProgramTimeline timeline;
    KeyQueue keyQueue;
    PlayState playState;
};

// The game's machine on real time, the same in the window and the page: the yield point to the
// backend's host, the keyboard (live, or a replay's until the player takes over), the clock and the
// speaker paced on the timeline, and the random numbers.
//
// A machine needs its host (every wait yields to it), and a host needs what the machine works on
// (the pages it shows, the queue its keys join), so a backend makes them in three steps: the
// RealtimeState, its host over that state (and its tone sink), and then this machine over both.
// Its printer and command runner come after the machine, which they may use (a runner that yields
// while a command runs), so they are handed to platform() rather than here. Everything handed in
// outlives the machine.
class RealtimeMachine {
  public:
    // Every key the game takes live, with the time before it, goes to the log, when there is one.
    // With a replay, the keyboard is the replay's until the player takes over. Without a tone sink
    // the speaker only keeps time.
    RealtimeMachine(RealtimeState& state, Host& host, ToneSink* tones, KeyLog* log,
                    const std::optional<recording::Recording>& replay);
    RealtimeMachine(const RealtimeMachine&) = delete;
    RealtimeMachine& operator=(const RealtimeMachine&) = delete;

    // The game's services, with the backend's printer and command runner.
    Platform platform(Printer& printer, CommandRunner& commandRunner) {
        return Platform{state.screen, keyboard, clock,         random,
                        speaker,      printer,  commandRunner, &state.playState};
    }

    // Called whenever the game reads the keyboard, live or replayed.
    void callOnKeyboardRead(const std::function<void()>& call);

    RealtimeState& state;
    // The members are made in the order they are declared, each over the ones before it: the
    // yield point over the host; the live keyboard over the yield point; the replay over the live
    // keyboard, which it hands the game to when the player takes over; the game's keyboard over
    // whichever of the two leads; the clock and the speaker over the yield point. They go in the
    // opposite order, so the replay gives back the yield point's after-events call before the
    // yield point goes.
    YieldPoint yield;
    PacedKeySource keySource;
    std::unique_ptr<ReplayKeySource> replay;
    QueuedKeyboard keyboard;
    PacedClock clock;
    MtRandom random;
    PacedSpeaker speaker;
};

}  // namespace quorvel::realtime
