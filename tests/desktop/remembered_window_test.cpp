#include "backends/desktop/remembered_window.h"

#include <gtest/gtest.h>

namespace quorvel::desktop {
namespace {

// A level asked for on the command line is kept for the next runs, but never in silence; one that
// changes nothing says nothing, and without one the remembered level (or none) stays.
TEST(RememberedWindow, AVolumeAskedForIsKeptWithANoticeWhenItChangesTheRememberedOne) {
    struct Case {
        std::optional<int> asked;
        std::optional<int> remembered;
        std::optional<int> kept;
        const char* notice;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, 30, 30, ""},
        {30, 30, 30, ""},
        {100, std::nullopt, std::nullopt, ""},
        {100, 30, 100, "quorvel: volume 100 is remembered for the next runs (it was 30)"},
        {0, std::nullopt, 0, "quorvel: volume 0 is remembered for the next runs (it was 100)"},
    };
    for (const Case& c : cases) {
        const KeptVolume kept = volumeToKeep(c.asked, c.remembered);
        EXPECT_EQ(kept.volume, c.kept) << c.notice;
        EXPECT_EQ(kept.notice, c.notice);
    }
}

}  // namespace
}  // namespace quorvel::desktop
