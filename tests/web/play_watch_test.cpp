#include <gtest/gtest.h>

#include "platform/web/play_watch.h"

namespace quorvel::web {
namespace {

TEST(PlayWatchTest, OnlyPollsBetweenClockReadingsArePlay) {
    PlayWatch watch;
    EXPECT_FALSE(watch.playing());

    // The falling loop: a clock reading before every poll.
    for (int step = 0; step < 3; ++step) {
        watch.clockRead();
        watch.keyPolled();
        EXPECT_TRUE(watch.playing());
    }
    // The pause prompt waits for its answer.
    watch.keyWaited();
    EXPECT_FALSE(watch.playing());
}

TEST(PlayWatchTest, PromptsThatPollWithoutTheClockAreNotPlay) {
    PlayWatch watch;
    watch.clockRead();
    watch.keyPolled();
    // "Press any key" and the end of a game poll on their own.
    watch.keyPolled();
    EXPECT_FALSE(watch.playing());
    watch.keyPolled();
    EXPECT_FALSE(watch.playing());
}

}  // namespace
}  // namespace quorvel::web
