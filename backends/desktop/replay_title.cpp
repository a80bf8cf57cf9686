#include "backends/desktop/replay_title.h"

namespace quorvel::desktop {

using State = realtime::ReplayStatus::State;

// The state comes first and the program's name last: a title bar too narrow for the whole title
// cuts it at its end, and what is left still says what the replay is doing. The keys that steer it
// are said on standard output at the start; the title keeps only the next step's key.
std::string windowTitle(const realtime::ReplayStatus& status) {
    switch (status.state) {
        case State::Playing:
            return "Replay at " + std::to_string(status.pace) + "x - Space pauses - Quorvel";
        case State::Paused:
            return "Replay paused - Space resumes - Quorvel";
        case State::Over:
            return "Replay over - a key plays - Quorvel";
        case State::Live:
            break;
    }
    return "Quorvel";
}

std::string fullScreenCaption(const realtime::ReplayStatus& status) {
    if (status.state == State::Live)
        return "";
    const std::string title = windowTitle(status);
    return title.substr(0, title.rfind(" - Quorvel"));
}

std::string replayNotice() {
    return "quorvel: watching a replay: Space pauses, Left and Right change the speed, Esc stops; "
           "at its end a key starts a game of your own";
}

}  // namespace quorvel::desktop
