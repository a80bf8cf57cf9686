#include "backends/desktop/replay_title.h"

namespace quorvel::desktop {

using State = realtime::ReplayStatus::State;

std::string windowTitle(const realtime::ReplayStatus& status) {
    switch (status.state) {
        case State::Playing:
            return "Quorvel replay " + std::to_string(status.pace) +
                   "x: Space pause, Left/Right speed, Esc stop";
        case State::Paused:
            return "Quorvel replay paused: Space resume, Left/Right speed, Esc stop";
        case State::Over:
            return "Quorvel replay over: press a key to play";
        case State::Live:
            break;
    }
    return "Quorvel";
}

std::string replayNotice() {
    return "quorvel: watching a replay: Space pauses, Left and Right change the speed, Esc stops; "
           "at its end a key starts a game of your own";
}

}  // namespace quorvel::desktop
