// Start-up to the first main menu in headless mode, next to its floor: 59 runs of /bin/sh -c on
// a program that does nothing. The ratio of the two is reported as a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void runAndWait(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
}

std::string menuScript() {
    // The title screen takes the x; the first read at the menu finds the script at its end.
    static std::string path = [] {
        char name[] = "/tmp/quorvel-bench-XXXXXX";
        int fd = mkstemp(name);
        const char text[] = "key x\n";
        if (fd < 0 || write(fd, text, sizeof text - 1) < 0)
            std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

void fiftyNineShellRuns(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 59; ++i) {
            runAndWait(
                {"/bin/sh", "-c", std::string(DO_NOTHING_BINARY) + " /CH:065 /SIZE:00100010"});
        }
    }
}
BENCHMARK(fiftyNineShellRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void startUpToFirstMenu(benchmark::State& state) {
    const std::string script = menuScript();
    for (auto _ : state) {
        runAndWait({QUORVEL_BINARY, "--headless", "--script", script, "--printer", "/dev/null"});
    }
}
BENCHMARK(startUpToFirstMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
