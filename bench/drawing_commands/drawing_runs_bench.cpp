// One run of each drawing command as start-up makes it (started directly, the page a memory file
// on descriptor 3), next to the same run of a static program that does nothing: the difference
// is what the commands themselves cost.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr long PageBytes = 640L * 350L;

int pageDescriptor() {
    static const int descriptor = [] {
        const int fd = memfd_create("bench-page", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, PageBytes) != 0)
            std::abort();
        return fd;
    }();
    return descriptor;
}

void runDirectly(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char page[] = "QUORVEL_PAGE=/proc/self/fd/3";
    char* environment[] = {page, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pageDescriptor(), 3);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

void doNothingRun(benchmark::State& state) {
    for (auto _ : state)
        runDirectly({DO_NOTHING_BINARY, "/CH:065", "/SIZE:00100010", "/FC:14", "/BGC:01"});
}
BENCHMARK(doNothingRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

void standRun(benchmark::State& state) {
    for (auto _ : state)
        runDirectly({STAND_BINARY, "/CH:065", "/SIZE:00100010", "/FC:14", "/BGC:01"});
}
BENCHMARK(standRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

void clipsRun(benchmark::State& state) {
    for (auto _ : state)
        runDirectly({CLIPS_BINARY, "/CLIP:EIGHT#", "/FC:00", "/BGC:14"});
}
BENCHMARK(clipsRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
