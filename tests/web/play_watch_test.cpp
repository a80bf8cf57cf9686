#include <gtest/gtest.h>

#include "platform/web/play_watch.h"

namespace quorvel::web {
namespace {

void timedPoll(PlayWatch& watch) {
    watch.clockRead();
    watch.keyPolled();
}

TEST(PlayWatchTest, TheFallingLoopIsPlayUntilThePausePrompt) {
    PlayWatch watch;
    // The menu waits for "1"; the falling loop reads the clock before every poll.
    watch.keyWaited();
    timedPoll(watch);
    EXPECT_FALSE(watch.playing()) << "one timed poll could be a prompt after start-up";
    for (int step = 0; step < 3; ++step) {
        timedPoll(watch);
        EXPECT_TRUE(watch.playing());
    }
    // ESC: the pause prompt waits for its answer.
    watch.keyWaited();
    EXPECT_FALSE(watch.playing());
}

TEST(PlayWatchTest, PromptsThatPollWithoutTheClockAreNotPlay) {
    // Start-up reads the clock once, then the title polls on its own.
    PlayWatch title;
    title.clockRead();
    for (int poll = 0; poll < 3; ++poll) {
        title.keyPolled();
        EXPECT_FALSE(title.playing());
    }
    // The end of a game: after the last timed poll, polls without the clock.
    PlayWatch over;
    timedPoll(over);
    timedPoll(over);
    ASSERT_TRUE(over.playing());
    over.keyPolled();
    EXPECT_FALSE(over.playing());
}

}  // namespace
}  // namespace quorvel::web
