#include "backends/desktop/replay_title.h"

#include <gtest/gtest.h>

namespace quorvel::desktop {
namespace {

using State = realtime::ReplayStatus::State;

// Every title a replay can have, at every pace, fits a 640-pixel window's title bar, and what the
// replay is doing comes first, so that a title cut at its end still says it.
TEST(ReplayTitle, EveryTitleFitsANarrowWindowWithTheStateFirst) {
    struct Case {
        State state;
        const char* beginning;
    } cases[] = {
        {State::Playing, "Replay at "},
        {State::Paused, "Replay paused"},
        {State::Over, "Replay over"},
        {State::Live, "Quorvel"},
    };
    for (const Case& c : cases) {
        for (int pace = 1; pace <= realtime::ReplayKeySource::FastestPace; pace *= 2) {
            const std::string title = windowTitle({c.state, pace});
            SCOPED_TRACE(title);
            EXPECT_LE(title.size(), LongestWindowTitle);
            EXPECT_TRUE(title.starts_with(c.beginning));
            if (c.state == State::Playing) {
                EXPECT_TRUE(title.starts_with("Replay at " + std::to_string(pace) + "x "));
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::desktop
