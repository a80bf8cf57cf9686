#pragma once

#include <optional>

#include "recording/recording.h"

namespace quorvel::realtime {
class RecordingLog;
}

namespace quorvel::web {

// The session's recording as the page's share and save controls take it. The page asks for it
// by calling the program (quorvel_offer_recording, below) whenever the player wants it, while
// the program waits or after it has ended; the log is kept here, apart from the machine, so a
// session can still be shared once its program is over.
void keepSessionLog(const realtime::RecordingLog* log);
// While a replay is watched, the recording shared and saved is the one watched.
void keepWatchedRecording(std::optional<recording::Recording> recording);
// The recording that the page's address carries as a replay link (recording/replay_link.h), if it
// is one. A code that cannot be played is refused on the page in one line, and the program ends
// with status 2.
std::optional<recording::Recording> linkedRecording();

}  // namespace quorvel::web

extern "C" {
// Hands the page the session's recording (page::offerRecording), or why it cannot be had.
void quorvel_offer_recording();
// Whether the page's address is a replay link, playable or not: the page asks once the program is
// loaded, before it starts, to show the replay's controls from the first picture on.
int quorvel_replay_linked();
}
