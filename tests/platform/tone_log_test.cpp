#include <gtest/gtest.h>

#include "backends/headless/virtual_speaker.h"
#include "tests/support/test_machine.h"

namespace quorvel::headless {
namespace {

// Each tone is logged at the virtual time it starts, to the microsecond: the first waits for
// nothing, the second for the first's 2.5 ticks. Tick 786521 is the one that holds noon.
TEST(ToneLogTest, EachToneIsLoggedAtItsStartToTheMicrosecond) {
    testing::TemporaryFolder folder;
    const std::string log = folder.file("tones.txt");
    VirtualTimeline timeline(43200.0);
    {
        VirtualSpeaker speaker(timeline, log);
        speaker.playTone(440, 2.5f);
        speaker.playTone(-1, 0.1f);
    }
    EXPECT_EQ(testing::readFile(log),
              "43199.981441 440 2.5\n"
              "43200.118755 -1 0.1\n");
}

}  // namespace
}  // namespace quorvel::headless
