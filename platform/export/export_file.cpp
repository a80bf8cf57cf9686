#include "platform/export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/program_end.h"

namespace quorvel::exports {

namespace {

// The file a name stands for: through symbolic links, the file they lead to, so the link stays.
std::string resolvedTarget(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

ExportFile::ExportFile(std::string path) : path_(std::move(path)) {
    if (path_.empty())
        fail("no file name");
    target_ = resolvedTarget(path_);
    struct stat status {};
    if (stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        fail(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    temporary_ = target_ + ".new-" + std::to_string(getpid());
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        fail(std::strerror(errno));
}

ExportFile::~ExportFile() {
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_)
        unlink(temporary_.c_str());
}

void ExportFile::commit() {
    // A full disk or a network file system may refuse the data only now.
    if (fsync(descriptor_) != 0 && errno != EINVAL)
        fail(std::strerror(errno));
    const int closing = close(std::exchange(descriptor_, -1));
    if (closing != 0 && errno != EINTR)
        fail(std::strerror(errno));
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(std::strerror(errno));
    committed_ = true;
}

void ExportFile::fail(const std::string& reason) const {
    throw FatalError("export error: cannot write " + path_ + ": " + reason);
}

}  // namespace quorvel::exports
