/*
 * Backs each of the two pages with a file descriptor and a shared mapping of it, so bytes written
 * by another process through the descriptor appear here without copying. A sealed memory file is
 * tried first, then an unlinked temporary file.
 */
#include "page/page_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/program_end.h"

namespace quorvel {

namespace {

std::string errorText() {
    return std::strerror(errno);
}

int openSealedMemfd() {
    int fd = memfd_create("quorvel-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return -1;
    }
    // The size must be set before sealing, because F_SEAL_GROW makes a later enlargement fail.
    // With the size fixed, no holder of the descriptor can shrink the file and make an access to
    // the mapping raise SIGBUS.
    if (ftruncate(fd, PageBytes) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// An unlinked temporary file: nothing is left behind however the program ends, and the page is
// still reachable as /proc/self/fd/N.
int openFallbackFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = std::string(runtime && *runtime ? runtime : "/tmp") + "/quorvel-page-XXXXXX";
    int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        throw FatalError("page memory error: cannot create " + path + ": " + errorText());
    }
    unlink(path.c_str());
    if (ftruncate(fd, PageBytes) != 0) {
        // Taken before close, which may overwrite errno.
        std::string reason = errorText();
        close(fd);
        throw FatalError("page memory error: cannot size " + path + ": " + reason);
    }
    return fd;
}

}  // namespace

PageMemory::PageMemory() {
    for (int i = 0; i < 2; ++i) {
        int fd = openSealedMemfd();
        if (fd < 0) {
            fd = openFallbackFile();
        }
        // Keep the pages off the lowest numbers, where a command expects its page descriptor.
        int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        // The duplicate refers to the same open file, so the low number can be closed; if
        // duplicating fails, the page keeps its first descriptor.
        if (high >= 0) {
            close(fd);
            fd = high;
        }
        descriptors_[i] = fd;
        void* mapping = mmap(nullptr, PageBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapping == MAP_FAILED) {
            throw FatalError("page memory error: cannot map a page: " + errorText());
        }
        pages_[i] = static_cast<Colour*>(mapping);
    }
}

PageMemory::~PageMemory() {
    for (int i = 0; i < 2; ++i) {
        if (pages_[i] != nullptr) {
            munmap(pages_[i], PageBytes);
        }
        if (descriptors_[i] >= 0) {
            close(descriptors_[i]);
        }
    }
}

}  // namespace quorvel
