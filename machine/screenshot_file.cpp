/*
 * Puts a stdio stream over the descriptor from openOutputFile and turns each failed step into a
 * throw through fail().
 */
#include "machine/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "machine/output_file.h"
#include "services/program_end.h"

namespace quorvel {

ScreenshotFile::ScreenshotFile(std::string path) : path_(std::move(path)) {
    const int descriptor = openOutputFile(path_, O_TRUNC, OutputWaiting::Blocking);
    if (descriptor < 0)
        fail(std::strerror(errno));
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        // Saved first because close() may change errno; the destructor does not run when a
        // constructor throws, so the descriptor is closed here.
        const int error = errno;
        ::close(descriptor);
        fail(std::strerror(error));
    }
}

ScreenshotFile::~ScreenshotFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

void ScreenshotFile::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail(std::strerror(errno));
}

void ScreenshotFile::close() {
    if (std::fflush(file_) != 0)
        fail(std::strerror(errno));
    // The member is emptied first: fclose ends the stream even when it fails, and the destructor
    // must not close it again.
    if (std::fclose(std::exchange(file_, nullptr)) != 0)
        fail(std::strerror(errno));
}

void ScreenshotFile::fail(const std::string& reason) const {
    throw FatalError("screenshot error: cannot write " + path_ + ": " + reason);
}

}  // namespace quorvel
