// Start-up to the first main menu in headless mode, next to its floors: 59 direct starts of a
// static program that does nothing (what starting 59 processes costs at the least, started the
// cheapest way, as the program starts them), and 59 direct runs of the real drawing commands,
// each with a page handed over as start-up does; and, for comparison, the 59 starts through
// posix_spawn.
// scripts/bench reports the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int PageDescriptor = 3;

int pageDescriptor() {
    static const int descriptor = [] {
        // Kept off descriptor 3, where dup2 onto itself would leave it closed in the child.
        const int fd = fcntl(memfd_create("bench-page", MFD_CLOEXEC), F_DUPFD_CLOEXEC, 10);
        if (fd < 0 || ftruncate(fd, 640L * 350L) != 0)
            std::abort();
        return fd;
    }();
    return descriptor;
}

pid_t startChild(char* const* argv, char* const* environment, int nowhere, int pageFile) {
    const pid_t child = vfork();
    if (child == 0) {
        dup2(nowhere, 1);
        if (pageFile >= 0)
            dup2(pageFile, PageDescriptor);
        execve(argv[0], argv, environment);
        _exit(127);
    }
    return child;
}

// Started the cheapest way there is, as the program starts its commands: vfork and exec, with
// standard output going nowhere.
void runAndWait(std::vector<std::string> words, bool withPage) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char page[] = "QUORVEL_PAGE=/proc/self/fd/3";
    char* pageEnvironment[] = {page, nullptr};
    char* const* environment = withPage ? pageEnvironment : environ;
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child =
        startChild(argv.data(), environment, nowhere, withPage ? pageDescriptor() : -1);
    if (child < 0)
        std::abort();
    close(nowhere);
    int status = 0;
    waitpid(child, &status, 0);
    // A command that could not draw would time something else than start-up's runs.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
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

// The same starts through posix_spawn, as most programs start others: glibc maps a stack for
// each and resets every signal in the child.
void fiftyNineSpawns() {
    char page[] = "QUORVEL_PAGE=/proc/self/fd/3";
    char* pageEnvironment[] = {page, nullptr};
    for (int i = 0; i < 59; ++i) {
        char program[] = DO_NOTHING_BINARY;
        char* argv[] = {program, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pageDescriptor(), PageDescriptor);
        pid_t child = 0;
        if (posix_spawn(&child, program, &actions, nullptr, argv, pageEnvironment) != 0)
            std::abort();
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
    }
}

void fiftyNineDirectStarts() {
    for (int i = 0; i < 59; ++i)
        runAndWait({DO_NOTHING_BINARY, "/CH:065", "/SIZE:00100010"}, true);
}

// 49 character cells and 10 digit pictures, as start-up draws them.
void fiftyNineCommandRuns() {
    for (int i = 0; i < 49; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "/CH:%03d", 48 + i % 43);
        runAndWait({STAND_BINARY, code, "/SIZE:00100010", "/FC:14", "/BGC:01"}, true);
    }
    for (const char* digit : {"ZERO#", "ONE#", "TWO#", "THREE#", "FOUR#", "FIVE#", "SIX#", "SEVEN#",
                              "EIGHT#", "NINE#"}) {
        runAndWait({CLIPS_BINARY, std::string("/CLIP:") + digit, "/FC:00", "/BGC:14"}, true);
    }
}

void startUpToFirstMenu() {
    runAndWait({QUORVEL_BINARY, "--headless", "--script", menuScript(), "--printer", "/dev/null"},
               false);
}

// The four runs are timed in rounds, one of each in turn, rather than one after another: on a
// shared machine the speed drifts by a tenth or more over seconds, and taken side by side the
// drift falls on all four alike, so their ratios hold. The processor times the report shows for
// these are the harness's own, not the children's.
constexpr int Rounds = 31;
struct Run {
    const char* name;
    void (*run)();
};
constexpr std::array<Run, 4> Runs{{{"fiftyNineSpawns", fiftyNineSpawns},
                                   {"fiftyNineDirectStarts", fiftyNineDirectStarts},
                                   {"fiftyNineCommandRuns", fiftyNineCommandRuns},
                                   {"startUpToFirstMenu", startUpToFirstMenu}}};

const std::array<std::vector<double>, Runs.size()>& roundTimes() {
    static const auto times = [] {
        std::array<std::vector<double>, Runs.size()> seconds;
        for (const Run& run : Runs)
            run.run();  // warm the caches once
        for (int round = 0; round < Rounds; ++round) {
            for (std::size_t i = 0; i < Runs.size(); ++i) {
                const auto start = std::chrono::steady_clock::now();
                Runs[i].run();
                seconds[i].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
            }
        }
        return seconds;
    }();
    return times;
}

// Reports one round's time of run `which` per repetition, so the median is over the rounds.
void reportRounds(benchmark::State& state, std::size_t which) {
    static std::array<std::size_t, Runs.size()> next{};
    for (auto _ : state)
        state.SetIterationTime(roundTimes()[which][next[which]++ % Rounds]);
}

const bool registered = [] {
    for (std::size_t i = 0; i < Runs.size(); ++i) {
        benchmark::RegisterBenchmark(Runs[i].name, reportRounds, i)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(Rounds)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
