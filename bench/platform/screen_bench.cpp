// The cost of the Screen operations the game uses most, per call.
#include <benchmark/benchmark.h>

#include "page/page_screen.h"

namespace quorvel {
namespace {

// Each benchmark builds its own Pages before its timed loop, so setup is not counted. memory must
// stay declared before screen: members are initialised in declaration order, and screen is built
// on memory.
struct Pages {
    PageMemory memory;
    PageScreen screen{memory};
};

void fullPageFill(benchmark::State& state) {
    Pages pages;
    Colour colour = 0;
    for (auto _ : state) {
        // The mask keeps the colour within 0 to 15, and each fill uses the next one.
        pages.screen.fillBox(1, 1, 640, 350, colour++ & 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fullPageFill);

void cellFill(benchmark::State& state) {
    Pages pages;
    for (auto _ : state) {
        pages.screen.fillBox(21, 31, 45, 55, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(cellFill);

void putImage(benchmark::State& state) {
    Pages pages;
    const int size = static_cast<int>(state.range(0));
    Image image;
    // Captures size by size pixels once, outside the loop, so only putImage is timed.
    pages.screen.captureImage(1, 1, size, size, image);
    const auto mode = static_cast<PutMode>(state.range(1));
    for (auto _ : state) {
        pages.screen.putImage(101, 101, image, mode);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(putImage)->ArgsProduct({{10, 25}, {0, 1, 2}})->ArgNames({"size", "mode"});

void captureImage(benchmark::State& state) {
    Pages pages;
    const int size = static_cast<int>(state.range(0));
    Image image;
    for (auto _ : state) {
        // Both corners are inclusive: size 25 captures 21 to 45 across, the box that cellFill
        // fills.
        pages.screen.captureImage(21, 31, 20 + size, 30 + size, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(captureImage)->Arg(10)->Arg(25);

}  // namespace
}  // namespace quorvel
