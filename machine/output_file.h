#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quorvel {

// How long a line may wait for a destination that takes nothing (a FIFO whose reader has stopped
// reading, a printer off line) before the write counts as failed.
inline constexpr std::chrono::milliseconds OutputWaitLimit{10'000};

enum class OutputWaiting {
    // Writes wait as long as the destination needs: for files written through stdio or at
    // offsets, which cannot take a write that stops half way.
    Blocking,
    // Writes go through writeWhole, which waits at most a limit.
    Bounded,
};

// Opens a file the program writes to (the printer, the tone log, a recording, a screenshot)
// without ever waiting for it: a FIFO that nobody reads fails at once with ENXIO instead of
// holding the program in open() for ever. Returns the descriptor, or -1 with errno set.
int openOutputFile(const std::string& path, int extraFlags, OutputWaiting waiting);

// What writeWhole returns for a destination that took nothing for the whole wait limit.
inline constexpr int OutputStalled = -1;

// Writes all of text to a descriptor opened with OutputWaiting::Bounded, going on after a signal
// and waiting while the destination is full, but never longer than waitLimit without progress.
// Returns 0, OutputStalled, or the errno of the write that failed.
int writeWhole(int descriptor, std::string_view text,
               std::chrono::milliseconds waitLimit = OutputWaitLimit);

// The reason to report for a failure that writeWhole returned.
std::string outputFailureReason(int failure, std::chrono::milliseconds waitLimit = OutputWaitLimit);

}  // namespace quorvel
