#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "machine/output_host.h"

// Under node the program's files are node's (NODERAWFS). Its open drops O_NONBLOCK before it
// calls fs.openSync, which then waits for a FIFO's reader for ever, and gives every descriptor
// node blocks on; its poll says at once that any file can take more. node's own openSync keeps
// the flag, so these ask it directly whether a FIFO has a reader, and keep that write end where
// writes must not block. The bodies are JavaScript, which clang-format would take apart.
// clang-format off
EM_JS(int, quorvel_hold_fifo_write_end, (const char* path), {
    // The node descriptor of the write end; -1 when nobody reads, -2 when node cannot say.
    if (typeof require != 'function') return -2;
    const fs = require('fs');
    try {
        return fs.openSync(UTF8ToString(path), fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
    } catch (error) {
        return error.code === 'ENXIO' ? -1 : -2;
    }
});
EM_JS(void, quorvel_release_fifo_write_end, (int descriptor), {
    require('fs').closeSync(descriptor);
});
// Every file counts as seekable there, so each write goes to node at an offset, which a FIFO
// refuses with ESPIPE: this one is written at its end, as a pipe is, and through the held
// non-blocking write end when there is one.
EM_JS(void, quorvel_write_as_pipe, (int descriptor, int heldWriteEnd), {
    const stream = FS.getStream(descriptor);
    stream.seekable = false;
    if (heldWriteEnd < 0) return;
    require('fs').closeSync(stream.nfd);
    stream.nfd = heldWriteEnd;
});
EM_JS(void, quorvel_pause, (int milliseconds), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
});
// clang-format on

namespace quorvel {

int openOutputDescriptor(const std::string& path, int flags, mode_t mode, bool blockingWrites) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return ::open(path.c_str(), flags, mode);
    const int held = quorvel_hold_fifo_write_end(path.c_str());
    if (held == -1) {
        errno = ENXIO;
        return -1;
    }
    // With a reader there, this open returns at once. A held end is let go only after it, so the
    // reader never sees the FIFO without a writer, which it would take for the end.
    const int descriptor = ::open(path.c_str(), flags, mode);
    const int error = errno;
    if (descriptor >= 0)
        quorvel_write_as_pipe(descriptor, blockingWrites ? -1 : held);
    if (held >= 0 && (descriptor < 0 || blockingWrites))
        quorvel_release_fifo_write_end(held);
    errno = error;
    return descriptor;
}

// Nothing there tells when a pipe has room, so this only lets a little time pass before the
// write is tried again; the caller counts the whole wait.
int waitToWrite(int, std::chrono::milliseconds limit) {
    if (limit.count() <= 0)
        return 0;
    quorvel_pause(static_cast<int>(std::min<long long>(limit.count(), 10)));
    return 1;
}

}  // namespace quorvel
