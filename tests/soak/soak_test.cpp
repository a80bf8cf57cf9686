#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/run_program.h"
#include "app/start_up.h"
#include "backends/headless/headless_machine.h"
#include "program/program.h"
#include "tests/soak/random_session.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::makeRandomSession;
using testing::RandomSession;
using testing::TemporaryFolder;

// Draws nothing, so a few hundred sessions do not cost a few thousand process starts; the
// pictures stay black, which the game has to cope with anyway.
struct SilentCommandRunner final : CommandRunner {
    void runCommand(std::string_view) override {}
};

struct SessionOutcome {
    int status = -1;
    GameState gameState;
};

SessionOutcome playInProcess(const RandomSession& session, const TemporaryFolder& folder) {
    headless::HeadlessOptions options;
    options.script = scripts::parseScript(session.script, "soak");
    options.startSeconds = session.startSeconds;
    options.printerPath = folder.file("printer.txt");
    options.tonesPath = folder.file("tones.txt");
    headless::HeadlessMachine machine(std::move(options));
    SilentCommandRunner silent;
    Platform platform = machine.platform();
    Platform services{platform.screen,  platform.keyboard, platform.clock, platform.random,
                      platform.speaker, platform.printer,  silent};
    Program program(services);
    SessionOutcome outcome;
    outcome.status = reportingFailures([&] {
        startUp(program);
        return 0;
    });
    outcome.gameState = program.gameState;
    return outcome;
}

// Whatever the player did, the program ends cleanly and its game state is one a game can reach.
TEST(SoakTest, HundredsOfRandomSessionsEndCleanly) {
    constexpr std::uint32_t Sessions = 300;
    for (std::uint32_t seed = 1; seed <= Sessions; ++seed) {
        const RandomSession session = makeRandomSession(seed);
        TemporaryFolder folder;
        const SessionOutcome outcome = playInProcess(session, folder);
        ASSERT_EQ(outcome.status, 0) << "seed " << seed << "\n" << session.script;
        for (std::int16_t cell : outcome.gameState.tank.cells)
            ASSERT_TRUE(cell >= EmptyCell && cell <= 9) << "seed " << seed << " cell " << cell;
        ASSERT_TRUE(std::isfinite(outcome.gameState.score) && outcome.gameState.score >= 0)
            << "seed " << seed;
    }
}

// A few sessions through the real program, drawing commands included.
TEST(SoakTest, RandomSessionsOfTheRealProgramExitWithStatusZero) {
    for (std::uint32_t seed = 1001; seed <= 1008; ++seed) {
        const RandomSession session = makeRandomSession(seed);
        TemporaryFolder folder;
        const std::string script = folder.file("session.script");
        std::ofstream(script) << session.script;
        const testing::RunResult result = testing::runQuorvel(
            {"--headless", "--script", script, "--start-time", std::to_string(session.startSeconds),
             "--printer", folder.file("printer.txt")},
            folder.path);
        EXPECT_EQ(result.status, 0) << "seed " << seed;
        EXPECT_EQ(result.standardError.substr(0, 300), "") << "seed " << seed;
    }
}

}  // namespace
}  // namespace quorvel
