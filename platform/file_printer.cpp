#include "platform/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_file.h"
#include "platform/program_end.h"

namespace quorvel {

FilePrinter::~FilePrinter() {
    if (descriptor_ >= 0)
        close(descriptor_);
}

void FilePrinter::fail(const std::string& reason) const {
    throw FatalError("printer error: cannot write " + path_ + ": " + reason);
}

void FilePrinter::printLine(std::string_view text) {
    if (descriptor_ < 0) {
        descriptor_ = openOutputFile(path_, O_APPEND, OutputWaiting::Bounded);
        if (descriptor_ < 0)
            fail(std::strerror(errno));
    }
    line_.assign(text);
    line_ += "\r\n";
    // A reader of a FIFO that went away gives EPIPE here, since the program ignores SIGPIPE; one
    // that stops reading, or a printer off line, is given up after the wait limit.
    if (int failure = writeWhole(descriptor_, line_, waitLimit_))
        fail(outputFailureReason(failure, waitLimit_));
    // A form ends with its form feed: make sure the whole form is on the device by then.
    if (text == "\f" && fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(std::strerror(errno));
    }
}

}  // namespace quorvel
