#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/nonblocking_open.h"

// Under node the program's files are node's (NODERAWFS), and its open drops O_NONBLOCK before it
// calls fs.openSync, which then waits for a FIFO's reader for ever. node's own openSync keeps the
// flag, so these ask it directly whether the FIFO has a reader, holding a write end open if so.
// The bodies are JavaScript, which clang-format would take apart.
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
// refuses with ESPIPE: this one is written at its end, as a pipe is.
EM_JS(void, quorvel_write_without_offsets, (int descriptor), {
    const stream = FS.getStream(descriptor);
    if (stream) stream.seekable = false;
});
// clang-format on

namespace quorvel {

int openNonBlocking(const std::string& path, int flags, mode_t mode) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return ::open(path.c_str(), flags, mode);
    const int held = quorvel_hold_fifo_write_end(path.c_str());
    if (held == -1) {
        errno = ENXIO;
        return -1;
    }
    // With a reader there, this open returns at once. The held end is let go only after it, so
    // the reader never sees the FIFO without a writer, which it would take for the end.
    const int descriptor = ::open(path.c_str(), flags, mode);
    const int error = errno;
    if (descriptor >= 0)
        quorvel_write_without_offsets(descriptor);
    if (held >= 0)
        quorvel_release_fifo_write_end(held);
    errno = error;
    return descriptor;
}

}  // namespace quorvel
