#pragma once

#include <string>

#include "recording/recording.h"

namespace quorvel::recording {

// The first line of a recording file.
inline constexpr const char* TextHeader = "# Quorvel recording 1";

// The recording as a file: a headless script of one start-time line and wait and key lines, one
// key per line, after a header line naming the format and its version. The headless program plays
// it as it is, and reading it back gives the same recording.
std::string recordingText(const Recording& recording);

}  // namespace quorvel::recording
