#include "realtime/replay_key_source.h"

#include <algorithm>

#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "realtime/program_timeline.h"
#include "realtime/yield_point.h"
#include "services/key_codes.h"
#include "services/program_end.h"

namespace quorvel::realtime {

using State = ReplayStatus::State;

ReplayKeySource::ReplayKeySource(ProgramTimeline& timeline, KeyQueue& queue, YieldPoint& yield,
                                 PlayState& play, recording::Recording recording, KeySource& live)
    : timeline_(timeline),
      queue_(queue),
      yield_(yield),
      play_(play),
      recording_(std::move(recording)),
      live_(live) {
    yield_.callAfterEvents([this] { takePlayerKeys(); });
}

ReplayKeySource::~ReplayKeySource() {
    yield_.callAfterEvents(nullptr);
}

std::optional<std::string> ReplayKeySource::takeKey(KeyWait wait) {
    if (status_.state == State::Live)
        return live_.takeKey(wait);
    if (onKeyboardRead_)
        onKeyboardRead_();
    // A replay's keys may follow one another with no time between them, for as long as the
    // recording likes.
    yield_.passOften();
    for (;;) {
        if (waitRemaining_ > 0) {
            timeline_.forgiveStall();
            if (wait == KeyWait::Block) {
                const long long end = timeline_.logical() + waitRemaining_;
                yield_.wait(end, false);
                timeline_.advanceTo(end);
                waitRemaining_ = 0;
                continue;
            }
            // One tick per empty poll, landing on the tick boundary so the clock moves by one.
            // While the block rests, the polls up to the rest's end, or up to the tick that uses
            // the wait up, would each spend a tick and find nothing: one sleep serves them all.
            const long long before = timeline_.logical();
            const long long usedUp = (before + waitRemaining_ + ProgramTimeline::UnitsPerTick - 1) /
                                     ProgramTimeline::UnitsPerTick * ProgramTimeline::UnitsPerTick;
            const long long tick = std::max(timeline_.nextTick(),
                                            std::min(play_.restEnd(timeline_.nextTick()), usedUp));
            yield_.wait(tick, false);
            timeline_.advanceTo(tick);
            waitRemaining_ = std::max(0LL, waitRemaining_ - (tick - before));
            return std::nullopt;
        }
        if (stepKey_) {
            std::optional<std::string> key = std::move(stepKey_);
            stepKey_.reset();
            return key;
        }
        if (next_ == recording_.steps.size())
            stop();
        const recording::Step& step = recording_.steps[next_++];
        waitRemaining_ = step.waitUnits;
        if (!step.key.empty())
            stepKey_ = step.key;
    }
}

void ReplayKeySource::programEnded() {
    if (status_.state != State::Live)
        stop();
}

void ReplayKeySource::takePlayerKeys() {
    if (status_.state == State::Over || status_.state == State::Live)
        return;
    if (play_.takePauseWish())
        setPaused(true);
    while (std::optional<std::string> key = queue_.pop())
        steer(*key);
}

void ReplayKeySource::steer(const std::string& key) {
    if (key == " " || key == "p" || key == "P") {
        setPaused(status_.state != State::Paused);
    } else if (key == keys::extended(keys::ScanRight) || key == "+") {
        setPace(std::min(status_.pace * 2, FastestPace));
    } else if (key == keys::extended(keys::ScanLeft) || key == "-") {
        setPace(std::max(status_.pace / 2, 1));
    } else if (key == keys::EscapeKey) {
        stop();
    }
}

void ReplayKeySource::setPace(int pace) {
    timeline_.setPace(pace);
    if (pace != status_.pace) {
        status_.pace = pace;
        if (onStatus_)
            onStatus_(status_);
    }
}

void ReplayKeySource::setPaused(bool paused) {
    timeline_.setPaused(paused);
    tell(paused ? State::Paused : State::Playing);
}

void ReplayKeySource::tell(State state) {
    if (state == status_.state)
        return;
    status_.state = state;
    if (onStatus_)
        onStatus_(status_);
}

void ReplayKeySource::stop() {
    // Keys pressed along with the one that stopped it are not the player's answer to the end.
    while (queue_.pop()) {
    }
    timeline_.setPaused(false);
    timeline_.setPace(1);
    status_.pace = 1;
    tell(State::Over);
    yield_.showBeforeWork();
    yield_.wait(std::nullopt, true);
    queue_.pop();
    // The live game's clock goes on from the moment the player took over.
    timeline_.advanceTo(timeline_.real());
    play_.notePlaying(false);
    play_.forgetPause();
    tell(State::Live);
    throw HandOverToPlayer{};
}

}  // namespace quorvel::realtime
