#include "machine/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/output_file.h"
#include "services/program_end.h"

namespace quorvel {

FilePrinter::~FilePrinter() {
    if (descriptor_ < 0)
        return;
    // A form cut short by the program's end is still put on paper; nothing is left to report a
    // failure to.
    if (!form_.empty())
        sendForm();
    close(descriptor_);
}

void FilePrinter::fail(const std::string& reason) const {
    throw FatalError("printer error: cannot write " + path_ + ": " + reason);
}

int FilePrinter::sendForm() {
    // With O_APPEND one write lands whole at the end of the file, whatever another program
    // appends at the same moment; writeWhole only goes on with a second write where a pipe or a
    // full device took part of it.
    const int failure = writeWhole(descriptor_, form_, waitLimit_);
    form_.clear();
    return failure;
}

void FilePrinter::printLine(std::string_view text) {
    if (descriptor_ < 0) {
        descriptor_ = openOutputFile(path_, O_APPEND, OutputWaiting::Bounded);
        if (descriptor_ < 0)
            fail(std::strerror(errno));
    }
    form_.append(text);
    form_ += "\r\n";
    if (text != "\f")
        return;
    // A reader of a FIFO that went away gives EPIPE here, since the program ignores SIGPIPE; one
    // that stops reading, or a printer off line, is given up after the wait limit.
    if (int failure = sendForm())
        fail(outputFailureReason(failure, waitLimit_));
    // The whole form is on the device before the program goes on.
    if (fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS)
        fail(std::strerror(errno));
}

}  // namespace quorvel
