#include "drawing_commands/page_file.h"

#include <cerrno>
#include <string_view>

#include "drawing_commands/page_geometry.h"
#include "drawing_commands/quoted_text.h"
#include "drawing_commands/system_calls.h"

namespace quorvel::drawing_commands {
namespace {

constexpr std::size_t MaxShownPathLength = 200;

// "<what> QUORVEL_PAGE file '<path>'", to which the caller adds the problem.
PageError describe(std::string_view what, const char* path) {
    PageError error(what);
    error.append(PageVariable).append(" file ");
    appendQuoted(error, path, MaxShownPathLength);
    return error;
}

PageError failed(std::string_view what, const char* path, long error) {
    PageError text = describe(what, path);
    text.append(": ");
    if (const std::string_view words = system::errorText(static_cast<int>(-error)); !words.empty())
        text.append(words);
    else
        text.append("Unknown error ").appendNumber(-error);
    return text;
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
    return system::isOpen(number) < 0 ? -1 : number;
}

}  // namespace

std::variant<PageFile, PageError> PageFile::open(const char* path) {
    if (path == nullptr || *path == '\0') {
        PageError error(PageVariable);
        error.append(" is not set (it names the ")
            .appendNumber(PageBytes)
            .append("-byte page file)");
        return error;
    }
    long descriptor = handedOverDescriptor(path);
    if (descriptor < 0)
        descriptor = system::openReadWrite(path);
    if (descriptor < 0)
        return failed("cannot open ", path, descriptor);
    // Owned from here on, so every refusal below closes it.
    PageFile page(static_cast<int>(descriptor), nullptr);
    long long size = 0;
    long long stored = 0;
    bool regular = false;
    if (const long error = system::examine(page.descriptor_, size, stored, regular); error < 0)
        return failed("cannot examine ", path, error);
    if (!regular || size != static_cast<long long>(PageBytes)) {
        PageError error = describe("", path);
        error.append(" holds ").appendNumber(size).append(" bytes, not ").appendNumber(PageBytes);
        return error;
    }
    // A sparse page file has no blocks yet. Written through the mapping on a full disk it would
    // end the command with SIGBUS; reserved first, the full disk is an error reported here. A
    // file system that cannot reserve gets the writes as before. The game's own pages hold all
    // their blocks, so their runs, many at start-up, are spared the call.
    if (const long error = stored < size ? system::reserve(page.descriptor_, PageBytes) : 0;
        error < 0 && error != -EOPNOTSUPP && error != -ENOSYS) {
        PageError failure = failed("cannot reserve ", path, error);
        failure.writeFailed = true;
        return failure;
    }
    void* mapped = nullptr;
    if (const long error = system::mapShared(page.descriptor_, PageBytes, mapped); error < 0)
        return failed("cannot map ", path, error);
    page.pixels_ = static_cast<std::uint8_t*>(mapped);
    return page;
}

PageFile::PageFile(PageFile&& other) noexcept
    : descriptor_(other.descriptor_), pixels_(other.pixels_) {
    other.descriptor_ = -1;
    other.pixels_ = nullptr;
}

PageFile::~PageFile() {
    if (pixels_ != nullptr)
        system::unmap(pixels_, PageBytes);
    if (descriptor_ >= 0)
        system::close(descriptor_);
}

}  // namespace quorvel::drawing_commands
