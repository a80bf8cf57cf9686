#pragma once

#include <cstddef>
#include <string_view>

// The few services of the system the drawing commands use, as thin calls that report failure by
// returning minus the error number, as the kernel does.
//
// Start-up runs the commands 59 times, so most of what they cost is starting a process, and on
// Linux most of that is the C library's own start in the new process: it touches two dozen pages
// before main. On x86-64 the commands are therefore built without the C library, on the system
// calls themselves (system_calls_bare.cpp, which also holds their entry point); elsewhere, and in
// the sanitizer builds, these go through the C library (system_calls_libc.cpp). Either way
// nothing in a run allocates memory: messages are built in FixedText.
namespace quorvel::drawing_commands::system {

long write(int descriptor, const void* bytes, std::size_t count);
long openReadWrite(const char* path);
// 1 when the descriptor is open, or minus the error.
long isOpen(int descriptor);
// Sets `size` to the file's size, `stored` to the bytes of disk it holds (less than its size when
// it has holes) and `regular` to whether it is a plain file.
long examine(int descriptor, long long& size, long long& stored, bool& regular);
// Gives the file's first `length` bytes blocks of their own on the disk, as fallocate does without
// changing its size; -EOPNOTSUPP where the file system cannot.
long reserve(int descriptor, std::size_t length);
// Maps `length` bytes of the file from its start, shared and writable; sets `address`.
long mapShared(int descriptor, std::size_t length, void*& address);
long unmap(void* address, std::size_t length);
long close(int descriptor);
// The system's wording of an error number, as strerror gives it, or "" for one it has no words for.
std::string_view errorText(int error);

}  // namespace quorvel::drawing_commands::system
