/*
 * Reports a change of play to onChange_ once, however often the same state is noted, and hands out
 * a wished pause by clearing it as taken.
 */
#include "platform/realtime/play_state.h"

namespace quorvel::realtime {

void PlayState::notePlaying(bool playing) {
    if (!playing)
        rest_.reset();
    if (playing == playing_)
        return;
    playing_ = playing;
    if (onChange_)
        onChange_(playing);
}

bool PlayState::takeDuePause() {
    if (!pauseDue())
        return false;
    pauseWanted_ = false;
    return true;
}

bool PlayState::takePauseWish() {
    const bool wanted = pauseWanted_;
    pauseWanted_ = false;
    return wanted;
}

}  // namespace quorvel::realtime
