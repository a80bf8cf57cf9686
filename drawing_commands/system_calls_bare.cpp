// The drawing commands' system calls on x86-64 Linux without the C library, and the program's
// entry point. Built only into STAND and CLIPS (see system_calls.h for why).
#include <asm/stat.h>
#include <asm/unistd.h>
#include <linux/errno.h>
#include <linux/fcntl.h>
#include <linux/mman.h>
#include <linux/signal.h>
#include <linux/stat.h>

#include <cstddef>
#include <cstdint>

#include "drawing_commands/system_calls.h"

namespace quorvel::drawing_commands::system {
namespace {

long call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
    long result;
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    register long r9 __asm__("r9") = f;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return result;
}

long address(const void* pointer) {
    return reinterpret_cast<long>(pointer);
}

// Errors a run can meet, worded as the C library words them.
struct ErrorWording {
    int error;
    std::string_view text;
};
constexpr ErrorWording Wordings[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EFAULT, "Bad address"},
    {EBUSY, "Device or resource busy"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {EPIPE, "Broken pipe"},
    {EROFS, "Read-only file system"},
    {ENAMETOOLONG, "File name too long"},
    {ELOOP, "Too many levels of symbolic links"},
    {EOVERFLOW, "Value too large for defined data type"},
    {EDQUOT, "Disk quota exceeded"},
};

}  // namespace

long write(int descriptor, const void* bytes, std::size_t count) {
    return call(__NR_write, descriptor, address(bytes), static_cast<long>(count));
}

long openReadWrite(const char* path) {
    return call(__NR_openat, AT_FDCWD, address(path), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

long isOpen(int descriptor) {
    const long flags = call(__NR_fcntl, descriptor, F_GETFD);
    return flags < 0 ? flags : 1;
}

long examine(int descriptor, long long& size, long long& stored, bool& regular) {
    struct stat status {};
    if (const long error = call(__NR_fstat, descriptor, address(&status)); error < 0)
        return error;
    size = status.st_size;
    stored = static_cast<long long>(status.st_blocks) * 512;
    regular = S_ISREG(status.st_mode);
    return 0;
}

long reserve(int descriptor, std::size_t length) {
    return call(__NR_fallocate, descriptor, 0, 0, static_cast<long>(length));
}

long mapShared(int descriptor, std::size_t length, void*& mapped) {
    const long result = call(__NR_mmap, 0, static_cast<long>(length), PROT_READ | PROT_WRITE,
                             MAP_SHARED, descriptor, 0);
    // Addresses never fall in the last page, where the kernel's error numbers are.
    if (result < 0 && result > -4096)
        return result;
    mapped = reinterpret_cast<void*>(result);
    return 0;
}

long unmap(void* mapped, std::size_t length) {
    return call(__NR_munmap, address(mapped), static_cast<long>(length));
}

long close(int descriptor) {
    return call(__NR_close, descriptor);
}

std::string_view errorText(int error) {
    for (const ErrorWording& wording : Wordings) {
        if (wording.error == error)
            return wording.text;
    }
    return {};
}

}  // namespace quorvel::drawing_commands::system

// What the compiler and the C++ headers expect of a C library. This file is built so that the
// compiler does not turn these loops back into calls of themselves.
extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i];
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out < in) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = in[i];
    } else {
        for (std::size_t i = count; i > 0; --i)
            out[i - 1] = in[i - 1];
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(value);
    return to;
}

int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < count; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

const void* memchr(const void* bytes, int value, std::size_t count) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        if (in[i] == static_cast<unsigned char>(value))
            return in + i;
    }
    return nullptr;
}

std::size_t strlen(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// Reached only from a failed check in the C++ headers.
[[noreturn]] void abort() {
    using quorvel::drawing_commands::system::call;
    call(__NR_kill, call(__NR_getpid), SIGABRT);
    call(__NR_exit_group, 127);
    __builtin_unreachable();
}

}  // extern "C"

// The C++ headers report a broken precondition (a position past the end of a string_view, say)
// through this; with no exceptions to throw it ends the run as abort does.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
    abort();
}
}  // namespace std

extern "C" {

// Constructors of objects with static storage; the commands have none today, but one added later
// must not be skipped silently.
extern void (*__init_array_start[])(int, char**, char**) __attribute__((visibility("hidden")));
extern void (*__init_array_end[])(int, char**, char**) __attribute__((visibility("hidden")));
__attribute__((used)) void quorvelRunInitialisers(int argc, char** argv, char** environment) {
    for (auto* entry = __init_array_start; entry != __init_array_end; ++entry)
        (*entry)(argc, argv, environment);
}

}  // extern "C"

// The entry point: argc, argv and the environment lie on the stack the kernel hands over; main's
// result is the exit status.
__asm__(R"(
    .text
    .globl _start
    .type _start, @function
_start:
    xor %ebp, %ebp
    mov %rsp, %rbx
    and $-16, %rsp
    mov (%rbx), %rdi
    lea 8(%rbx), %rsi
    lea 16(%rbx, %rdi, 8), %rdx
    call quorvelRunInitialisers
    mov (%rbx), %rdi
    lea 8(%rbx), %rsi
    lea 16(%rbx, %rdi, 8), %rdx
    call main
    mov %eax, %edi
    mov $231, %eax
    syscall
    hlt
    .size _start, . - _start
)");
