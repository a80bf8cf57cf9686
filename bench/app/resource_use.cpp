// Runs a command and reports what it cost: wall time, processor time (user + system, its
// children included) and its peak resident set. With --seconds N the command is stopped with
// SIGTERM after N seconds, for programs that otherwise run until a player leaves.
//
//   resource_use [--seconds N] -- COMMAND [ARGUMENTS...]
//
// Prints one line: "wall_s=W cpu_s=C cpu_percent=P max_rss_kb=R status=S".
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

double now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

int usage() {
    std::fputs("usage: resource_use [--seconds N] -- COMMAND [ARGUMENTS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double limit = 0;
    int first = 1;
    while (first < argc && std::strcmp(argv[first], "--") != 0) {
        if (std::strcmp(argv[first], "--seconds") == 0 && first + 1 < argc) {
            char* end = nullptr;
            limit = std::strtod(argv[first + 1], &end);
            if (*end != '\0' || limit <= 0)
                return usage();
            first += 2;
        } else {
            return usage();
        }
    }
    if (first + 1 >= argc)
        return usage();

    const double start = now();
    pid_t child = 0;
    if (int error =
            posix_spawnp(&child, argv[first + 1], nullptr, nullptr, argv + first + 1, environ)) {
        std::fprintf(stderr, "resource_use: cannot run %s: %s\n", argv[first + 1],
                     std::strerror(error));
        return 1;
    }
    int status = 0;
    rusage usage{};
    bool stopped = false;
    for (;;) {
        pid_t done = wait4(child, &status, limit > 0 && !stopped ? WNOHANG : 0, &usage);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR) {
            std::perror("resource_use: wait4");
            return 1;
        }
        if (limit > 0 && !stopped && now() - start >= limit) {
            kill(child, SIGTERM);
            stopped = true;
        } else if (!stopped) {
            usleep(10000);
        }
    }
    const double wall = now() - start;
    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::printf("wall_s=%.3f cpu_s=%.3f cpu_percent=%.2f max_rss_kb=%ld status=%d\n", wall, cpu,
                wall > 0 ? 100.0 * cpu / wall : 0.0, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
