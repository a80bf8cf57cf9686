#pragma once

#include <string>
#include <string_view>

#include "recording/recording.h"

namespace quorvel::recording {

// The version prefix of a code; a code of another version starts "Q<digits>.".
inline constexpr std::string_view CodePrefix = "Q1.";

// The recording as a compact, URL-safe code for a link's #replay= fragment.
std::string recordingCode(const Recording& recording);

// The code of a recording that a link can carry. Throws RecordingError when the code would be
// longer than LongestCode, which every reader refuses.
std::string shareableCode(const Recording& recording);

// Reads a code. Throws RecordingError when it is cut short, damaged, of an unknown version, over
// LongestCode, or holds what checkRecording refuses.
Recording parseRecordingCode(std::string_view code);

// Whether the text has the shape of a code ("Q", a version number and a dot), of any version.
bool looksLikeCode(std::string_view text);

}  // namespace quorvel::recording
