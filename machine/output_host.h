#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

// What output files need from the host underneath, which is the kernel natively and node's file
// layer in the WebAssembly program run by node.
namespace quorvel {

// Opens path with flags (which hold O_NONBLOCK) without ever waiting for a FIFO's reader: a FIFO
// that nobody reads fails at once with ENXIO. Writes to the descriptor wait as long as the
// destination needs when blockingWrites is set; otherwise a full destination fails them with
// EAGAIN. Returns the descriptor, or -1 with errno set.
int openOutputDescriptor(const std::string& path, int flags, mode_t mode, bool blockingWrites);

// Waits at most limit for a descriptor whose write failed with EAGAIN to take more. Returns 1
// when it may, though a write can still find it full; 0 when the limit passed; -1 with errno on
// failure.
int waitToWrite(int descriptor, std::chrono::milliseconds limit);

}  // namespace quorvel
