#pragma once

// QUORVEL_UNDER_ASAN is defined where the tests are built with AddressSanitizer (GCC says so with
// __SANITIZE_ADDRESS__, clang through __has_feature), for the few tests it cannot take part in.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_UNDER_ASAN 1
#endif
#endif
