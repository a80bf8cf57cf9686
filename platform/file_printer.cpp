#include "platform/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program_end.h"

namespace quorvel {

FilePrinter::~FilePrinter() {
    if (descriptor_ >= 0)
        close(descriptor_);
}

void FilePrinter::fail(const char* action, int error) const {
    throw FatalError(std::string("printer error: ") + action + " " + path_ + ": " +
                     std::strerror(error));
}

void FilePrinter::printLine(std::string_view text) {
    if (descriptor_ < 0) {
        descriptor_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor_ < 0)
            fail("cannot open", errno);
        struct stat status {};
        if (fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode))
            fail("cannot write", EISDIR);
    }
    line_.assign(text);
    line_ += "\r\n";
    std::string_view rest = line_;
    while (!rest.empty()) {
        ssize_t written = write(descriptor_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // A form ends with its form feed: make sure the whole form is on the device by then.
    if (text == "\f" && fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS) {
        fail("cannot write", errno);
    }
}

}  // namespace quorvel
