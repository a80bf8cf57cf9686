#include "realtime/paced_key_source.h"

#include <algorithm>

#include "realtime/key_log.h"
#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"
#include "services/key_codes.h"

namespace quorvel::realtime {

namespace {

constexpr long long UnitsPerTick = ProgramTimeline::UnitsPerTick;

long long startOfTick(long long units) {
    return units / UnitsPerTick * UnitsPerTick;
}

}  // namespace

std::optional<std::string> PacedKeySource::takeQueued() {
    std::optional<std::string> key = queue_.pop();
    if (key && log_ != nullptr)
        log_->keyTaken(*key);
    return key;
}

void PacedKeySource::passTimeTo(long long units) {
    if (units <= timeline_.logical())
        return;
    if (log_ != nullptr)
        log_->timePassed(units - timeline_.logical());
    timeline_.advanceTo(units);
}

std::optional<std::string> PacedKeySource::takeKey(KeyWait wait) {
    if (onKeyboardRead_)
        onKeyboardRead_();
    yield_.pass();
    if (wait == KeyWait::Block) {
        yield_.wait(std::nullopt, true);
        passTimeTo(std::max(timeline_.real(), timeline_.logical()));
        return takeQueued();
    }
    if (play_.takeDuePause())
        queue_.push(std::string(keys::EscapeKey), false);
    if (std::optional<std::string> key = takeQueued())
        return key;
    timeline_.forgiveStall();
    // Tick by tick, this poll would end at the next tick. While the block rests, every poll up to
    // the rest's end would find nothing, so one sleep serves them all, ended early by a key or a
    // pause.
    long long until = play_.restEnd(timeline_.nextTick());
    for (const PlayState* pause = &play_;; pause = nullptr) {
        yield_.wait(until, true, pause);
        if (pause == nullptr || !queue_.empty() || !play_.pauseDue())
            break;
        // Tick by tick, the pause comes as the ESC of the poll after the tick now running.
        until = std::min(until, startOfTick(timeline_.real()) + UnitsPerTick);
    }
    if (!queue_.empty()) {
        // Tick by tick, the polls of the ticks that passed before the key came found nothing, and
        // the poll waiting for the end of the tick it came in takes it (a key that comes as a tick
        // ends ends that wait first).
        passTimeTo(std::min(startOfTick(timeline_.real() - 1), until - UnitsPerTick));
        return takeQueued();
    }
    passTimeTo(until);
    return std::nullopt;
}

}  // namespace quorvel::realtime
