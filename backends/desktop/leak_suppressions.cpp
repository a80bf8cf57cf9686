// Sanitizer builds only. SDL opens the session bus through libdbus and, so as not to pull it from
// under other users in the process, never shuts libdbus down: its connection buffers outlive the
// program by design and are not ours to free. libpulse, which SDL's PulseAudio driver loads, keeps
// a block of its own for the life of the process in the same way.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse.so\n";
}

// Keeps standard error to the program's own lines, which the tests count.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
