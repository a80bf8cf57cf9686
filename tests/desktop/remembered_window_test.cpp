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

// What the last run left is taken unless the command line says otherwise: a scale asked for sets
// the size and leaves the window out of full screen, but the window still goes where it was.
TEST(RememberedWindow, AScaleAskedForKeepsTheRememberedPlaceButNotTheFullScreen) {
    const DesktopPreferences remembered{100, 80, 800, 600, true, std::nullopt};
    struct Case {
        std::optional<int> scale;
        bool fullscreenAsked;
        bool fullscreen;
    } cases[] = {
        {std::nullopt, false, true},
        {2, false, false},
        {2, true, true},
    };
    for (const Case& c : cases) {
        DesktopOptions options;
        options.display.scale = c.scale;
        options.display.fullscreen = c.fullscreenAsked;
        useRememberedWindow(options, remembered);
        EXPECT_EQ(options.display.fullscreen, c.fullscreen);
        ASSERT_TRUE(options.display.rememberedWindow);
        EXPECT_EQ(options.display.rememberedWindow->x, 100);
        EXPECT_EQ(options.display.rememberedWindow->y, 80);
    }
}

}  // namespace
}  // namespace quorvel::desktop
