// What a long key line of a headless script costs, per key: reading the line, holding its keys
// and handing them to the game one by one. The heap counters show the most memory held at once.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "backends/headless/script_key_source.h"
#include "machine/queued_keyboard.h"
#include "page/page_screen.h"
#include "script/script.h"
#include "services/program_end.h"

// Counting replacements of the global operator new and delete pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Counts usable block sizes, not requested ones, so that new and delete add and subtract the same
// figure for a block.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void noteAllocated(void* block) {
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load();
    // A failed exchange reloads peak with the current value, so the loop ends once this thread has
    // stored now or the peak is already at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, so an empty request asks for one byte and null can only mean
    // failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    noteAllocated(block);
    return block;
}

void operator delete(void* block) noexcept {
    // The size has to be read before free, after which the block may no longer be examined.
    if (block != nullptr)
        liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace quorvel::headless {
namespace {

// A count of 3 with the name "x" gives "key x x x" and a newline.
std::string keyLine(long long count, const char* name) {
    std::string line = "key";
    for (long long i = 0; i < count; ++i) {
        line += ' ';
        line += name;
    }
    return line + "\n";
}

void typeKeyLine(benchmark::State& state, const char* name) {
    const long long count = state.range(0);
    const std::string text = keyLine(count, name);
    PageMemory memory;
    PageScreen screen(memory);
    long long peakExtra = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        // The peak restarts from what is live now, so text, memory and screen, all built earlier,
        // stay out of peakExtra.
        peakBytes.store(before);
        VirtualTimeline timeline(43200.0);
        ScriptKeySource source(scripts::parseScript(text, "bench"), timeline, screen);
        QueuedKeyboard keyboard(source);
        long long taken = 0;
        try {
            // Only ProgramEnd leaves this loop. The poll that throws it never reaches the
            // increment, so taken counts just the polls that returned, and a different total marks
            // the run as an error.
            for (;;) {
                benchmark::DoNotOptimize(keyboard.pollKey());
                ++taken;
            }
        } catch (const ProgramEnd&) {
        }
        if (taken != count)
            state.SkipWithError("the keys did not all arrive");
        // Keeps the highest growth of all iterations, not the last one's.
        peakExtra = std::max(peakExtra, peakBytes.load() - before);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["peak_heap_bytes_per_key"] =
        static_cast<double>(peakExtra) / static_cast<double>(count);
}

void keyLineOfCharacters(benchmark::State& state) {
    typeKeyLine(state, "x");
}
BENCHMARK(keyLineOfCharacters)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void keyLineOfArrows(benchmark::State& state) {
    typeKeyLine(state, "LEFT");
}
BENCHMARK(keyLineOfArrows)->Arg(500'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel::headless
