#pragma once

#include <string>
#include <string_view>

#include "recording/recording.h"
#include "script/script.h"

namespace quorvel::recording {

// The recording as a file: a headless script of one start-time line and wait and key lines, one
// key per line, after a header line naming the format and its version. The headless program plays
// it as it is, and reading it back gives the same recording. Its writer and its reader are side
// by side here, and the writer's tests read back what it writes.

// The first line of a recording file: the name, the version, then anything.
inline constexpr std::string_view HeaderName = "# Quorvel recording ";
inline constexpr std::string_view TextVersion = "1";

std::string recordingText(const Recording& recording);

// The recording a headless script plays, named by path in what it throws: RecordingError for a
// recording of another version, a break line, more than MostSteps steps or what checkRecording
// refuses. A script without the header line (a plain headless script) is read as one of this
// version, starting at the default start time unless it names one.
Recording recordingFromScript(const scripts::Script& script, const std::string& path);

}  // namespace quorvel::recording
