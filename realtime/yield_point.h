#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "realtime/program_timeline.h"

namespace quorvel::realtime {

class Host;
class KeyQueue;
class PlayState;

// The one place where the game yields to its backend. Every wait of the game passes through it:
// a key read and a clock read (PacedKeySource, PacedClock), a tone's wait for the tone before it
// (PacedSpeaker) and a drawing command's run (the backend's command runner). Events are taken at
// every pass, so keys join the queue and the window answers.
//
// The picture is shown only where the game really waits: while time has to pass or a key is
// waited for. A pass that waits for nothing (a clock read, a poll that finds a key, a tone whose
// predecessor has ended) shows nothing, so a picture the game is about to change at once, such as
// a falling block blanked just before its redraw one row lower, never reaches the screen.
class YieldPoint {
  public:
    YieldPoint(const ProgramTimeline& timeline, Host& host, const KeyQueue& queue)
        : timeline_(timeline), host_(host), queue_(queue) {}

    // The game goes on at once: events are taken, nothing is shown.
    void pass();
    // A pass where no game time need pass, as when a replay gives the game its next key at once.
    // A backend that lives only between its system's turns (a page, whose browser paints and
    // hears the player only while the program sleeps) would be held for as long as a run of such
    // passes lasts: once LongestRunNanoseconds of real time have gone by since it last did, this
    // pass sleeps for no time. It shows nothing, as any pass. Where the game waits in between it
    // sleeps anyway, and the sleep here only costs a moment.
    void passOften();
    static constexpr long long LongestRunNanoseconds = 10'000'000;
    // The game waits until real time reaches the instant of the timeline (none: no end) or, with
    // untilKey, until a key is queued, or, given a play state, until it has a pause due,
    // whichever comes first. Returns at once, showing nothing, when there is nothing to wait for.
    // Only the sleeps take events: every wait comes right after a pass(), which has just taken
    // them.
    //
    // In a replay watched faster than it was played, a wait for time alone that ends within two
    // refreshes of the display is put off: the game draws on ahead of real time, by at most that
    // much, and the wait after it shows where it got to. The window then shows a picture at most
    // every other refresh, not every picture the game draws: each picture costs it a wake-up for
    // the display's answer besides the one for its sleep, so it wakes no more often than the
    // display refreshes. Pausing, a key's wait and the end show the picture of the moment, since
    // none of them is put off.
    void wait(std::optional<long long> untilUnits, bool untilKey,
              const PlayState* untilPause = nullptr);
    // A wait for time alone (a tone's for the tone before it), put off while there is nothing new
    // to show: the game runs on ahead of real time, by at most LongestRunAheadUnits, until it next
    // waits, shows what it drew or takes a key, and real time catches up there first. A sweep of
    // tones then costs a wake-up or two instead of one a tone, with the same pictures at the same
    // moments: the game drew nothing between its tones, and each tone is queued with the moment it
    // is to start. Only at the playing pace; a replay watched faster or paused waits every wait.
    void waitUnseen(long long untilUnits);
    static constexpr long long LongestRunAheadUnits = 2 * ProgramTimeline::UnitsPerTick;
    // The game is about to be held by work outside it (a drawing command): what it drew is shown
    // now.
    void showBeforeWork();
    // Called now and then while that work goes on: events are taken and the picture is shown when
    // the window needs it.
    void whileWorking();

    // Called after the events are taken at a pass and at each sleep of a wait, where the game may
    // be left by an exception: a replay being watched takes the player's keys there. Never while
    // work outside the game runs, which must not be left half done.
    void callAfterEvents(std::function<void()> call) { afterEvents_ = std::move(call); }

    // The interval between two refreshes of the display, which a backend that knows it tells
    // (the window its display mode's); otherwise 60 a second.
    void setRefreshNanoseconds(long long nanoseconds) { refreshNanoseconds_ = nanoseconds; }

  private:
    bool waitIsOver(std::optional<long long> untilUnits, bool untilKey, const PlayState* untilPause,
                    std::optional<long long>& remaining) const;

    const ProgramTimeline& timeline_;
    Host& host_;
    const KeyQueue& queue_;
    std::function<void()> afterEvents_;
    long long refreshNanoseconds_ = 1'000'000'000 / 60;
    // The steady-clock time at which the yield point last slept (passOften counts from it).
    long long sleptAt_ = 0;
};

}  // namespace quorvel::realtime
