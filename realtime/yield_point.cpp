#include "realtime/yield_point.h"

#include <algorithm>

#include "realtime/host.h"
#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"

namespace quorvel::realtime {

void YieldPoint::pass() {
    host_.takeEvents();
    if (afterEvents_)
        afterEvents_();
}

void YieldPoint::passOften() {
    // Counted from the end of the last sleep: the browser's turn may last a frame.
    if (timeline_.steadyNow() - sleptAt_ >= LongestRunNanoseconds) {
        host_.sleep(0);
        sleptAt_ = timeline_.steadyNow();
    }
    pass();
}

bool YieldPoint::waitIsOver(std::optional<long long> untilUnits, bool untilKey,
                            const PlayState* untilPause,
                            std::optional<long long>& remaining) const {
    if ((untilKey && !queue_.empty()) || (untilPause != nullptr && untilPause->pauseDue()))
        return true;
    if (!untilUnits || timeline_.heldShortOf(*untilUnits)) {
        remaining.reset();
        return false;
    }
    remaining = timeline_.nanosecondsUntil(*untilUnits);
    return *remaining <= 0;
}

void YieldPoint::wait(std::optional<long long> untilUnits, bool untilKey,
                      const PlayState* untilPause) {
    if (untilUnits && !untilKey && timeline_.pace() > 1 && !timeline_.paused() &&
        timeline_.nanosecondsUntil(*untilUnits) <= 2 * refreshNanoseconds_)
        return;
    std::optional<long long> remaining;
    for (;;) {
        // Where a put-off wait left logical time ahead, real time catches up first, showing
        // nothing and ending for nothing.
        std::optional<long long> sleep =
            timeline_.paused() ? 0 : timeline_.nanosecondsUntil(timeline_.logical());
        if (*sleep <= 0) {
            if (waitIsOver(untilUnits, untilKey, untilPause, remaining))
                return;
            sleep = remaining;
            if (std::optional<long long> due = host_.present(false))
                sleep = sleep ? std::min(*sleep, *due) : *due;
        }
        host_.sleep(sleep);
        // Any sleep hands the browser its turn, so passOften counts from here too.
        sleptAt_ = timeline_.steadyNow();
        if (afterEvents_)
            afterEvents_();
    }
}

void YieldPoint::waitUnseen(long long untilUnits) {
    if (timeline_.atPlayingPace() && !host_.pictureWaiting() &&
        untilUnits - timeline_.real() <= LongestRunAheadUnits)
        return;
    wait(untilUnits, false);
}

void YieldPoint::showBeforeWork() {
    // Only real time's catching up: the wait is over as soon as it has.
    wait(timeline_.logical(), false);
    host_.takeEvents();
    host_.present(true);
}

void YieldPoint::whileWorking() {
    host_.takeEvents();
    host_.present(false);
}

}  // namespace quorvel::realtime
