// Whole games played headless on the virtual clock by a random player, and the cost of the
// elimination pass that follows every landing.
#include <benchmark/benchmark.h>

#include <random>

#include "backends/headless/virtual_speaker.h"
#include "backends/headless/virtual_timeline.h"
#include "game/game_screen.h"
#include "game/settlement_playback.h"
#include "game/tank_drawing.h"
#include "machine/file_printer.h"
#include "machine/mt_random.h"
#include "machine/queued_keyboard.h"
#include "page/page_screen.h"
#include "posix/posix_command_runner.h"
#include "program/program.h"
#include "rules/elimination_rules.h"
#include "rules/tank.h"

namespace quorvel {
namespace {

// Steers at random while the block falls and lets one clock tick pass on every idle poll. Now
// and then it pauses; it answers every pause and the end of the game at once.
class RandomPlayer final : public KeySource {
  public:
    RandomPlayer(headless::VirtualTimeline& timeline, unsigned seed)
        : timeline_(timeline), engine_(seed) {}

    std::optional<std::string> takeKey(KeyWait wait) override {
        if (wait == KeyWait::Block)
            return std::string(" ");
        const unsigned roll = engine_() % 1000;
        if (roll < 100)
            return std::string{'\0', 75};
        if (roll < 200)
            return std::string{'\0', 77};
        if (roll < 202)
            return std::string("\x1b");
        timeline_.advanceTicks(1);
        return std::nullopt;
    }

  private:
    headless::VirtualTimeline& timeline_;
    std::mt19937 engine_;
};

// Counts the draws that become a block.
class CountingRandom final : public Random {
  public:
    void seedRandom(float seed) override { inner_.seedRandom(seed); }
    float nextRandom() override {
        const float draw = inner_.nextRandom();
        if (static_cast<double>(draw) * 11.0 < 10.0)
            ++blocks;
        return draw;
    }
    long long blocks = 0;

  private:
    MtRandom inner_;
};

void fillPlainAssets(Program& program) {
    for (Image& glyph : program.glyphAtlas) {
        glyph.width = glyph.height = GlyphSize;
        glyph.pixels.assign(GlyphSize * GlyphSize, 14);
    }
    for (Image& clip : program.digitClips) {
        clip.width = clip.height = DigitClipSize;
        clip.pixels.assign(DigitClipSize * DigitClipSize, 14);
    }
}

struct BenchMachine {
    explicit BenchMachine(unsigned seed) : player(timeline, seed) {
        random.seedRandom(static_cast<float>(seed));
        fillPlainAssets(program);
    }

    PageMemory memory;
    PageScreen screen{memory};
    headless::VirtualTimeline timeline{43200.0};
    headless::VirtualClock clock{timeline};
    RandomPlayer player;
    QueuedKeyboard keyboard{player};
    CountingRandom random;
    headless::VirtualSpeaker speaker{timeline, ""};
    FilePrinter printer{"/dev/null"};
    PosixCommandRunner commandRunner{screen, memory, ""};
    Program program{Platform{screen, keyboard, clock, random, speaker, printer, commandRunner}};
};

void wholeGames(benchmark::State& state) {
    BenchMachine machine(12345);
    machine.program.settings.soundOff = state.range(0) != 0 ? 0.0f : -1.0f;
    long long games = 0;
    for (auto _ : state) {
        startGame(machine.program);
        ++games;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["blocks/game"] =
        static_cast<double>(machine.random.blocks) / static_cast<double>(games);
}
BENCHMARK(wholeGames)->ArgName("sound")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A landing row in which no rule finds anything: one pass of 32 rule steps and score redraws.
void settleRowWithoutMatch(benchmark::State& state) {
    BenchMachine machine(1);
    Program& program = machine.program;
    clearTank(program.gameState.tank);
    const int row[] = {1, 2, 4, 6, 7, 9, 0, 3, 8, 5};
    for (int column = 1; column <= TankColumns; ++column)
        setCell(program.gameState.tank, column, TankRows,
                static_cast<std::int16_t>(row[column - 1]));
    program.gameState.score = 123456;
    for (auto _ : state) {
        settleLandingRow(program, TankRows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(settleRowWithoutMatch);

// 4 5 6 in the bottom row under eleven rows of 1 3 8, which no rule matches.
Tank tripleUnderFullColumns() {
    Tank full;
    clearTank(full);
    const int above[] = {1, 3, 8};
    for (int row = 1; row <= TankRows; ++row)
        for (int column = 1; column <= 3; ++column)
            setCell(full, column, row, static_cast<std::int16_t>(above[column - 1]));
    setCell(full, 1, TankRows, 4);
    setCell(full, 2, TankRows, 5);
    setCell(full, 3, TankRows, 6);
    return full;
}

// One elimination under a stack of eleven rows, then the pass that finds nothing; silent.
void settleRowWithElimination(benchmark::State& state) {
    BenchMachine machine(1);
    Program& program = machine.program;
    program.settings.soundOff = -1;
    const Tank full = tripleUnderFullColumns();
    for (auto _ : state) {
        program.gameState.tank = full;
        settleLandingRow(program, TankRows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(settleRowWithElimination);

// The rules alone on the same row as above: no drawing, no tones.
void settleRowRulesOnly(benchmark::State& state) {
    const Tank full = tripleUnderFullColumns();
    const Settings settings;
    for (auto _ : state) {
        Tank tank = full;
        benchmark::DoNotOptimize(settleRow(tank, settings, TankRows));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(settleRowRulesOnly);

}  // namespace
}  // namespace quorvel
