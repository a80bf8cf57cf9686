#pragma once

#include <string>

#include "recording/recording.h"

namespace quorvel {

// The recording that --share or --replay names: a whole link (anything holding "#replay="), a
// code ("Q1." and what follows), or else a file, either a recording or a headless script of
// start-time, wait and key lines such as older versions recorded. Throws RecordingError with one
// line ("SOURCE: reason", or "FILE:LINE: reason" for a line of a file).
recording::Recording loadRecordingSource(const std::string& source);

}  // namespace quorvel
