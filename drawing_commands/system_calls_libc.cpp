#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "drawing_commands/system_calls.h"

namespace quorvel::drawing_commands::system {
namespace {

long result(long value) {
    return value < 0 ? -errno : value;
}

}  // namespace

long write(int descriptor, const void* bytes, std::size_t count) {
    return result(::write(descriptor, bytes, count));
}

long openReadWrite(const char* path) {
    return result(::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
}

long isOpen(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) < 0 ? -errno : 1;
}

long examine(int descriptor, long long& size, long long& stored, bool& regular) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return -errno;
    size = status.st_size;
    stored = static_cast<long long>(status.st_blocks) * 512;
    regular = S_ISREG(status.st_mode);
    return 0;
}

// posix_fallocate rather than fallocate, which not every C library has; where the file system
// cannot reserve, the C library's stand-in writes a zero byte into each block that reads as zero.
long reserve(int descriptor, std::size_t length) {
    return -static_cast<long>(::posix_fallocate(descriptor, 0, static_cast<off_t>(length)));
}

long mapShared(int descriptor, std::size_t length, void*& address) {
    address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    return address == MAP_FAILED ? -errno : 0;
}

long unmap(void* address, std::size_t length) {
    return result(::munmap(address, length));
}

long close(int descriptor) {
    return result(::close(descriptor));
}

std::string_view errorText(int error) {
    return std::strerror(error);
}

}  // namespace quorvel::drawing_commands::system
