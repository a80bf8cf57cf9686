#include "tools/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "tools/page_geometry.h"
#include "tools/quoted_text.h"

namespace quorvel::tools {
namespace {

constexpr std::size_t MaxShownPathLength = 200;

std::string describe(const char* path) {
    return std::string(PageVariable) + " file " + quoted(path, MaxShownPathLength);
}

// The game hands its page over as an open descriptor named /proc/self/fd/N. Opening that name
// again walks /proc, which makes and later drops entries for this process: more than the drawing
// itself costs. A descriptor that is not open is left to open(), for its usual error.
int handedOverDescriptor(std::string_view path) {
    constexpr std::string_view prefix = "/proc/self/fd/";
    if (!path.starts_with(prefix) || path.size() == prefix.size() ||
        path.size() > prefix.size() + 4)
        return -1;
    int number = 0;
    for (char c : path.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return fcntl(number, F_GETFD) < 0 ? -1 : number;
}

}  // namespace

std::variant<PageFile, std::string> PageFile::open(const char* path) {
    if (path == nullptr || *path == '\0') {
        return std::string(PageVariable) + " is not set (it names the " +
               std::to_string(PageBytes) + "-byte page file)";
    }
    int descriptor = handedOverDescriptor(path);
    if (descriptor < 0)
        descriptor = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return "cannot open " + describe(path) + ": " + std::strerror(errno);
    }
    PageFile page(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return "cannot examine " + describe(path) + ": " + std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) != PageBytes) {
        return describe(path) + " holds " + std::to_string(status.st_size) + " bytes, not " +
               std::to_string(PageBytes);
    }
    return page;
}

PageFile::PageFile(PageFile&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

PageFile::~PageFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::string PageFile::writeTopLeft(int width, int height, std::span<const std::uint8_t> pixels) {
    // The rows the cell spans are read, the cell is put in and the rows go back in one write:
    // two system calls where one per row cost a run of CLIPS more than its drawing. Nothing else
    // writes the page while a command runs, so the bytes beside the cell go back as they were.
    const auto rowBytes = static_cast<std::size_t>(width);
    const std::size_t spanned = static_cast<std::size_t>(height - 1) * PageWidth + rowBytes;
    std::vector<std::uint8_t> rows(spanned);
    if (const std::string failure = transfer(rows, Direction::Read); !failure.empty())
        return failure;
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes),
            rowBytes,
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * PageWidth));
    }
    return transfer(rows, Direction::Write);
}

std::string PageFile::transfer(std::span<std::uint8_t> bytes, Direction direction) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const off_t offset = static_cast<off_t>(done);
        const ssize_t result =
            direction == Direction::Read
                ? ::pread(descriptor_, bytes.data() + done, bytes.size() - done, offset)
                : ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, offset);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            const char* verb = direction == Direction::Read ? "read" : "write";
            return std::string("cannot ") + verb +
                   " the page: " + (result < 0 ? std::strerror(errno) : "nothing transferred");
        }
        done += static_cast<std::size_t>(result);
    }
    return {};
}

}  // namespace quorvel::tools
