// The real program in a window: under Xvfb, with keys sent by xdotool and the window captured by
// ImageMagick's import, compared with what the headless program shows for the same keys.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "backends/desktop/border_caption.h"
#include "backends/desktop/replay_title.h"
#include "backends/desktop/sdl_display.h"
#include "backends/desktop/sdl_host.h"
#include "backends/desktop/sdl_video.h"
#include "backends/desktop/tone_synth.h"
#include "page/page_memory.h"
#include "page/page_screen.h"
#include "page/palette.h"
#include "realtime/key_queue.h"
#include "realtime/play_state.h"
#include "tests/desktop/disk_sound.h"
#include "tests/desktop/game_window.h"
#include "tests/support/sanitizers.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::onPath;
using testing::readFile;
using testing::runQuorvel;
using testing::TemporaryFolder;
using namespace std::chrono_literals;
using namespace window_testing;
using testing::samplesIn;

struct Step {
    const char* what;
    std::vector<std::string> pressed;  // as xdotool names them
    const char* scriptKeys;
};

// Screens that wait for a key, reached one after another. Screens that are still empty simply
// show the main menu again on both sides.
const Step ScreenSteps[] = {
    {"the main menu after the title screen", {"space"}, "SPACE"},
    {"the configuration screen", {"2"}, "2"},
    {"the configuration after changes", {"1", "3", "6", "6"}, "1 3 6 6"},
    {"the help topics", {"Escape", "3"}, "ESC 3"},
    {"a help page", {"1"}, "1"},
    {"the main menu again", {"space", "Escape"}, "SPACE ESC"},
};

TEST(DesktopWindow, ShowsEachScreenExactlyAsTheHeadlessProgramDoes) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    std::string script;
    for (std::size_t i = 0; i < std::size(ScreenSteps); ++i) {
        script += std::string("key ") + ScreenSteps[i].scriptKeys + "\nshot step" +
                  std::to_string(i) + ".png\n";
    }
    runHeadless(folder, script);

    // Every way of drawing: the one the program picks here (the window's surface, as Xvfb's GL
    // rasterises on the processor), a GL renderer's textures, as on a machine with a GPU, and
    // SDL's software renderer with the picture scaled on the processor.
    for (const char* renderer : {"", "opengl", "software"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        setenv("SDL_RENDER_DRIVER", renderer, 1);
        GameWindow game(folder.path, {"--scale", "1", "--square-pixels"});
        ASSERT_TRUE(game.open()) << game.standardError();
        for (std::size_t i = 0; i < std::size(ScreenSteps); ++i) {
            SCOPED_TRACE(ScreenSteps[i].what);
            const RgbImage expected = readPng(folder.file("step" + std::to_string(i) + ".png"));
            ASSERT_EQ(expected.width, 640);
            game.press(ScreenSteps[i].pressed);
            const RgbImage seen = game.waitForPicture(expected);
            EXPECT_EQ(differingPixels(seen, expected), 0)
                << "window " << seen.width << " x " << seen.height;
        }
        EXPECT_EQ(game.endWithCtrlC(), 0);
    }
    unsetenv("SDL_RENDER_DRIVER");
}

struct StretchCheck {
    int compared = 0;
    int wrong = 0;
};

// Compares the captured window with the page stretched into the picture rectangle, with black
// around it. Only pixels whose source neighbourhood is one colour are compared, since their
// colour is the same whatever the filtering did.
StretchCheck checkStretchedPage(const RgbImage& seen, const RgbImage& page, int left, int top,
                                int width, int height) {
    int compared = 0;
    int wrong = 0;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            if (!inside) {
                wrong += seen.at(x, y) != 0;
                continue;
            }
            const int sx = static_cast<int>((x - left + 0.5) * 640 / width);
            const int sy = static_cast<int>((y - top + 0.5) * 350 / height);
            const std::uint32_t colour = page.at(sx, sy);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy) {
                for (int dx = -1; dx <= 1 && uniform; ++dx) {
                    const int nx = std::clamp(sx + dx, 0, 639);
                    const int ny = std::clamp(sy + dy, 0, 349);
                    uniform = page.at(nx, ny) == colour;
                }
            }
            if (!uniform)
                continue;
            ++compared;
            wrong += seen.at(x, y) != colour;
        }
    }
    return {compared, wrong};
}

TEST(DesktopWindow, ByDefaultThePageHasTheMonitorsFourByThreeShape) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    runHeadless(folder, "key SPACE\nshot menu.png\n");
    const RgbImage page = readPng(folder.file("menu.png"));
    ASSERT_EQ(page.width, 640);

    GameWindow game(folder.path, {"--scale", "1"});
    ASSERT_TRUE(game.open()) << game.standardError();
    game.press({"space"});
    // A slow build (the sanitizers) may still show the title screen for a while.
    RgbImage seen;
    StretchCheck check;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms)) {
        seen = game.steadyPicture();
        if (seen.width != 640 || seen.height != 480)
            continue;
        check = checkStretchedPage(seen, page, 0, 0, 640, 480);
        if (check.wrong == 0)
            break;
    }
    ASSERT_EQ(seen.width, 640);
    ASSERT_EQ(seen.height, 480);
    EXPECT_EQ(check.wrong, 0);
    EXPECT_GT(check.compared, seen.width * seen.height / 4);
    EXPECT_EQ(game.endWithCtrlC(), 0);
}

// The page placed in a black picture of the given size, as a resized window must show it.
RgbImage pageInBlack(const RgbImage& page, int width, int height, int left, int top) {
    RgbImage result{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3, 0)};
    for (int y = 0; y < page.height; ++y) {
        std::copy_n(&page.rgb[std::size_t(y) * page.width * 3], page.width * 3,
                    &result.rgb[(std::size_t(y + top) * width + left) * 3]);
    }
    return result;
}

TEST(DesktopWindow, AResizedWindowShowsThePageCentredInBlackAndKeepsUpWithIt) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    runHeadless(folder, "key SPACE\nshot menu.png\nkey 2\nshot configuration.png\n");
    const RgbImage menu = readPng(folder.file("menu.png"));
    const RgbImage configuration = readPng(folder.file("configuration.png"));
    ASSERT_EQ(menu.width, 640);

    GameWindow game(folder.path, {"--scale", "1", "--square-pixels"});
    ASSERT_TRUE(game.open()) << game.standardError();
    game.press({"space"});
    EXPECT_EQ(differingPixels(game.waitForPicture(menu), menu), 0);
    // Wider than the page: square pixels stay whole, so the page sits between two black bands.
    game.resize(800, 350);
    const RgbImage wideMenu = pageInBlack(menu, 800, 350, 80, 0);
    EXPECT_EQ(differingPixels(game.waitForPicture(wideMenu), wideMenu), 0);
    // A change after the resize lands in the moved picture.
    game.press({"2"});
    const RgbImage wideConfiguration = pageInBlack(configuration, 800, 350, 80, 0);
    EXPECT_EQ(differingPixels(game.waitForPicture(wideConfiguration), wideConfiguration), 0);
    EXPECT_EQ(game.endWithCtrlC(), 0);
}

TEST(DesktopWindow, ARecordedSessionReplaysHeadlessToTheSameScreen) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    GameWindow game(folder.path, {"--scale", "1", "--square-pixels", "--record", "session.txt"});
    ASSERT_TRUE(game.open()) << game.standardError();
    // Into a game, a few moves while blocks fall, and the pause prompt.
    game.press({"space"});
    std::this_thread::sleep_for(300ms);
    game.press({"1"});
    std::this_thread::sleep_for(1500ms);
    game.press({"Right"});
    std::this_thread::sleep_for(700ms);
    game.press({"Left", "Left"});
    std::this_thread::sleep_for(500ms);
    game.press({"Escape"});
    const RgbImage last = game.steadyPicture();
    ASSERT_EQ(last.width, 640);
    ASSERT_EQ(game.endWithCtrlC(), 0);

    // The player ended the session: its last picture is the one after its last wait.
    runHeadless(folder, readFile(folder.file("session.txt")) + "shot session.png\n");
    const RgbImage replayed = readPng(folder.file("session.png"));
    EXPECT_EQ(differingPixels(replayed, last), 0) << readFile(folder.file("session.txt"));
}

// A session recorded in the window, watched in the window: it ends on the picture the headless
// program computes from the recording, and the next key gives the player the main menu.
TEST(DesktopWindow, AReplayOfARecordedSessionEndsOnTheHeadlessProgramsLastPicture) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    {
        GameWindow game(folder.path,
                        {"--scale", "1", "--square-pixels", "--record", "session.rec"});
        ASSERT_TRUE(game.open()) << game.standardError();
        game.press({"space"});
        std::this_thread::sleep_for(300ms);
        game.press({"1"});
        std::this_thread::sleep_for(1500ms);
        game.press({"Right"});
        std::this_thread::sleep_for(700ms);
        game.press({"Left", "Left"});
        std::this_thread::sleep_for(500ms);
        game.press({"Escape"});
        ASSERT_EQ(game.steadyPicture().width, 640);
        ASSERT_EQ(game.endWithCtrlC(), 0);
    }
    // The player ended the session: its last picture is the one after its last wait.
    const std::string recording = readFile(folder.file("session.rec"));
    runHeadless(folder, recording + "shot last.png\n");
    runHeadless(folder, "key x\nshot menu.png\n");
    const RgbImage last = readPng(folder.file("last.png"));
    ASSERT_EQ(last.width, 640);

    GameWindow watched(folder.path, {"--scale", "1", "--square-pixels", "--replay", "session.rec"},
                       quorvel::testing::quorvelBinary(), "^Replay at 1x");
    ASSERT_TRUE(watched.open()) << watched.standardError();
    ASSERT_TRUE(watched.waitForTitle("^Replay over")) << recording;
    EXPECT_EQ(differingPixels(watched.capture(), last), 0) << recording;
    watched.press({"x"});
    ASSERT_TRUE(watched.waitForTitle("^Quorvel$"));
    const RgbImage menu = readPng(folder.file("menu.png"));
    EXPECT_EQ(differingPixels(watched.waitForPicture(menu), menu), 0);
    EXPECT_EQ(watched.endWithCtrlC(), 0);
}

// The player's keys steer a replay in the window, its title says what it is doing, and the window
// losing the keyboard pauses it.
TEST(DesktopWindow, AReplaysTitleFollowsItsKeysAndALostKeyboardPausesIt) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    std::ofstream(folder.file("game.rec")) << "key x 1\nwait 120\n";
    GameWindow watched(folder.path, {"--scale", "1", "--square-pixels", "--replay", "game.rec"},
                       quorvel::testing::quorvelBinary(), "^Replay at 1x");
    ASSERT_TRUE(watched.open()) << watched.standardError();
    watched.loseFocus();
    EXPECT_TRUE(watched.waitForTitle("^Replay paused"));
    watched.focus();
    watched.press({"space"});
    EXPECT_TRUE(watched.waitForTitle("^Replay at 1x"));
    watched.press({"Right", "Right"});
    EXPECT_TRUE(watched.waitForTitle("^Replay at 4x"));
    watched.press({"Left"});
    EXPECT_TRUE(watched.waitForTitle("^Replay at 2x"));
    watched.press({"Escape"});
    EXPECT_TRUE(watched.waitForTitle("^Replay over"));
    watched.press({"space"});
    EXPECT_TRUE(watched.waitForTitle("^Quorvel$"));
    EXPECT_EQ(watched.endWithCtrlC(), 0);
}

// The page enlarged twice in each direction, as square pixels show it at a whole multiple of 2.
RgbImage doubled(const RgbImage& page) {
    RgbImage result{page.width * 2, page.height * 2,
                    std::vector<std::uint8_t>(std::size_t(page.width) * page.height * 12)};
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            std::copy_n(&page.rgb[(std::size_t(y / 2) * page.width + x / 2) * 3], 3,
                        &result.rgb[(std::size_t(y) * result.width + x) * 3]);
        }
    }
    return result;
}

// On the full screen there is no title: what a replay is doing is written in the black border
// below the picture, in the console's letters, and never on the picture itself, which stays the
// headless program's pixel for pixel; once the player has taken over the border is black again.
TEST(DesktopWindow, OnTheFullScreenAReplaysStateIsInTheBorderAndThePictureStaysExact) {
    RUN_UNDER_XVFB();
    REQUIRE_OPENBOX();
    // Without a window manager nothing would make the window cover the screen.
    const std::unique_ptr<Helper> manager = startOpenbox();
    ASSERT_TRUE(manager) << "openbox did not start";
    TemporaryFolder folder;
    runHeadless(folder, "key x\nshot menu.png\n");
    const RgbImage menu = readPng(folder.file("menu.png"));
    ASSERT_EQ(menu.width, 640);
    // Twice the page, centred on the 1280 x 1024 screen: whole multiples, so every pixel counts.
    const desktop::PixelSize screen{1280, 1024};
    const desktop::PixelRect picture = desktop::layoutPicture(screen, true).picture;
    ASSERT_EQ(picture, (desktop::PixelRect{0, 162, 1280, 700}));
    const RgbImage played = pageInBlack(doubled(menu), screen.width, screen.height, 0, 162);
    RgbImage paused = played;
    const std::string caption =
        desktop::fullScreenCaption({realtime::ReplayStatus::State::Paused, 1});
    for (const desktop::PixelRect& run : desktop::borderCaption(caption, screen, picture)) {
        for (int y = run.y; y < run.y + run.height; ++y) {
            std::fill_n(&paused.rgb[(std::size_t(y) * screen.width + run.x) * 3], run.width * 3,
                        desktop::CaptionGrey);
        }
    }
    ASSERT_GT(differingPixels(paused, played), 0);

    std::ofstream(folder.file("menu.rec")) << "key x\nwait 2000\n";
    // The window's surface, a GL renderer's textures and SDL's software renderer alike.
    for (const char* renderer : {"", "opengl", "software"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        setenv("SDL_RENDER_DRIVER", renderer, 1);
        GameWindow watched(folder.path, {"--fullscreen", "--square-pixels", "--replay", "menu.rec"},
                           quorvel::testing::quorvelBinary(), "^Replay at 1x");
        ASSERT_TRUE(watched.open()) << watched.standardError();
        // On the menu, paused there.
        RgbImage seen;
        for (auto until = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms)) {
            seen = watched.capture();
            if (seen.width == screen.width && seen.height == screen.height &&
                std::equal(&seen.rgb[std::size_t(picture.y) * screen.width * 3],
                           &seen.rgb[std::size_t(picture.y + picture.height) * screen.width * 3],
                           &played.rgb[std::size_t(picture.y) * screen.width * 3])) {
                break;
            }
        }
        watched.press({"space"});
        ASSERT_TRUE(watched.waitForTitle("^Replay paused"));
        seen = watched.waitForPicture(paused);
        EXPECT_EQ(differingPixels(seen, paused), 0)
            << "screen " << seen.width << " x " << seen.height;
        // Stopped, then taken over: the program starts afresh at the menu, with nothing beside it.
        watched.press({"Escape"});
        ASSERT_TRUE(watched.waitForTitle("^Replay over"));
        watched.press({"x"});
        ASSERT_TRUE(watched.waitForTitle("^Quorvel$"));
        seen = watched.waitForPicture(played);
        EXPECT_EQ(differingPixels(seen, played), 0);
        EXPECT_EQ(watched.endWithCtrlC(), 0);
    }
    unsetenv("SDL_RENDER_DRIVER");
}

// A copy of the program whose first drawing command takes three seconds, as on a cold disk.
std::string programWithASlowFirstCommand(const TemporaryFolder& folder) {
    return programWithStandWrapped(folder, "if [ ! -e '" + folder.file("slow-once") +
                                               "' ]; then\n  touch '" + folder.file("slow-once") +
                                               "'; sleep 3; touch '" + folder.file("slow-done") +
                                               "'\nfi\n");
}

TEST(DesktopWindow, PleaseWaitIsOnViewFromTheStartForAsLongAsADrawingCommandTakes) {
    RUN_UNDER_XVFB();
    // What the page shows then: start-up's one line, white on black.
    PageMemory memory;
    PageScreen page(memory);
    page.clearScreen();
    page.printText(23, 1, "Please Wait.....");
    RgbImage expected{640, 350, {}};
    for (Colour colour : page.shownPixels()) {
        const std::uint32_t rgb = PaletteRgb[colour];
        expected.rgb.insert(expected.rgb.end(),
                            {static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)});
    }
    TemporaryFolder folder;
    GameWindow game(folder.path, {"--scale", "1", "--square-pixels"},
                    programWithASlowFirstCommand(folder));
    ASSERT_TRUE(game.open()) << game.standardError();
    EXPECT_EQ(differingPixels(game.waitForPicture(expected), expected), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("slow-done"))) << "seen only afterwards";
    // A second later the first command still sleeps, and the line is still there.
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(differingPixels(game.capture(), expected), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("slow-done")));
    // The window answers meanwhile: Ctrl+C ends the program, and its command, at once.
    EXPECT_EQ(game.endWithCtrlC(), 0);
}

// Libraries of a GL driver; a processor-drawing one brings a whole compiler along.
bool loadsGl(const std::string& mappings) {
    for (const char* library : {"libGL", "libGLX", "libEGL", "libLLVM", "_dri.so", "libgallium"}) {
        if (mappings.find(library) != std::string::npos)
            return true;
    }
    return false;
}

TEST(DesktopWindow, DecidesHowToDrawWithoutLoadingAGlDriverUnlessOneIsAskedFor) {
    RUN_UNDER_XVFB();
    for (const char* renderer : {"", "opengl"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        setenv("SDL_RENDER_DRIVER", renderer, 1);
        TemporaryFolder folder;
        GameWindow game(folder.path, {"--scale", "1"});
        ASSERT_TRUE(game.open()) << game.standardError();
        // Xvfb has no GPU: the window's own surface is drawn in, and no driver is loaded for it.
        EXPECT_EQ(loadsGl(game.mappings()), *renderer != '\0');
        EXPECT_EQ(game.endWithCtrlC(), 0);
    }
    unsetenv("SDL_RENDER_DRIVER");
}

TEST(DesktopWindow, TheWindowComesBackAsItWasLeftWithTheVolumeLastAskedFor) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    {
        GameWindow game(folder.path, {"--scale", "1", "--volume", "30"});
        ASSERT_TRUE(game.open()) << game.standardError();
        game.resize(700, 520);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(game.endWithCtrlC(), 0);
    }
    const std::string kept = readFile(folder.file("config/quorvel/desktop.conf"));
    EXPECT_NE(kept.find("width = 700\nheight = 520\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("volume = 30\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("fullscreen = no\n"), std::string::npos) << kept;

    GameWindow again(folder.path, {});
    ASSERT_TRUE(again.open()) << again.standardError();
    const RgbImage seen = again.capture();
    EXPECT_EQ(seen.width, 700);
    EXPECT_EQ(seen.height, 520);
    EXPECT_EQ(again.endWithCtrlC(), 0);
    EXPECT_NE(readFile(folder.file("config/quorvel/desktop.conf")).find("volume = 30\n"),
              std::string::npos);
}

TEST(DesktopWindow, AGameInPlayPausesWhenTheWindowLosesTheKeyboardUnlessAskedNotTo) {
    RUN_UNDER_XVFB();
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool pauses;
    } cases[] = {
        {"by default", {}, true},
        {"with --no-focus-pause", {"--no-focus-pause"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        std::vector<std::string> options{"--scale", "1", "--square-pixels", "--record",
                                         "session.txt"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        GameWindow game(folder.path, options);
        ASSERT_TRUE(game.open()) << game.standardError();
        game.press({"space"});
        std::this_thread::sleep_for(300ms);
        game.press({"1"});
        std::this_thread::sleep_for(1000ms);
        game.loseFocus();
        // A game in play polls every tick, so a pause would long have come.
        std::this_thread::sleep_for(1000ms);
        const RgbImage last = c.pauses ? game.steadyPicture() : RgbImage{};
        const std::string session = readFile(folder.file("session.txt"));
        // The pause is an ESC like the player's own, so the session replays to the same prompt.
        EXPECT_EQ(session.find("key ESC") != std::string::npos, c.pauses) << session;
        if (!c.pauses)
            continue;
        ASSERT_EQ(last.width, 640);
        runHeadless(folder, session + "shot session.png\n");
        EXPECT_EQ(differingPixels(readPng(folder.file("session.png")), last), 0) << session;
    }
}

int loudest(const std::vector<std::int16_t>& samples) {
    int most = 0;
    for (std::int16_t sample : samples)
        most = std::max(most, std::abs(static_cast<int>(sample)));
    return most;
}

TEST(DesktopWindow, TheGamesTicksSoundAtTheVolumeAskedFor) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    const std::string stream = folder.file("stream.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    GameWindow game(folder.path, {"--scale", "1", "--volume", "30"});
    ASSERT_TRUE(game.open()) << game.standardError();
    game.press({"space"});
    game.steadyPicture();
    game.press({"1"});
    // The first tick of the game has sounded for 20 ms, well past its fade-in.
    auto sounded = [&] {
        const std::vector<std::int16_t> samples = samplesIn(stream);
        return std::count_if(samples.begin(), samples.end(), [](auto s) { return s != 0; }) >=
               48000 / 50;
    };
    for (auto until = std::chrono::steady_clock::now() + 20s;
         !sounded() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
    }
    EXPECT_EQ(game.endWithCtrlC(), 0);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int peak = static_cast<int>(32767 * desktop::ToneSynth::Amplitude * 0.3);
    EXPECT_NEAR(loudest(samplesIn(stream)), peak, peak / 10);
}

// The lengths of the sounds in a stream, each ended by a millisecond of quiet.
std::vector<long long> soundLengths(const std::vector<std::int16_t>& samples) {
    constexpr long long Quiet = 48000 / 1000;
    std::vector<long long> lengths;
    long long start = -1;
    long long quiet = 0;
    for (long long i = 0; i < static_cast<long long>(samples.size()); ++i) {
        if (samples[static_cast<std::size_t>(i)] != 0) {
            if (start < 0)
                start = i;
            quiet = 0;
        } else if (start >= 0 && ++quiet == Quiet) {
            lengths.push_back(i + 1 - Quiet - start);
            start = -1;
        }
    }
    return lengths;
}

// A replay watched in the window ends each run of tones where the game goes back to its keyboard:
// a fall tick sounds for its half tick and then fades, and is not held on as if the next tone were
// late.
TEST(DesktopWindow, AWatchedReplaysFallTicksSoundForTheirLengthAndNoLonger) {
#ifdef QUORVEL_UNDER_ASAN
    // The sanitized program falls far behind real time in its window, and ticks that come late
    // sound one after another, as they should; the sound's timing is checked in the other builds.
    GTEST_SKIP() << "the timing of a window's sound needs a program that keeps up with real time";
#endif
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    const std::string stream = folder.file("stream.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    // The first block falls for three seconds: nothing sounds but its fall ticks.
    std::ofstream(folder.file("game.rec")) << "key x 1\nwait 3\n";
    GameWindow watched(folder.path, {"--scale", "1", "--square-pixels", "--replay", "game.rec"},
                       quorvel::testing::quorvelBinary(), "^Replay at 1x");
    ASSERT_TRUE(watched.open()) << watched.standardError();
    EXPECT_TRUE(watched.waitForTitle("^Replay over"));
    EXPECT_EQ(watched.endWithCtrlC(), 0);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<long long> lengths = soundLengths(samplesIn(stream));
    // Half a tick, and the millisecond of fade-out after it; the first moments of a tone may be
    // lost while the device opens.
    const long long tick = std::llround(0.5 * 65536.0 / 1193182.0 * 48000);
    const long long fade = 48000 / 1000;
    int whole = 0;
    for (long long length : lengths) {
        EXPECT_LE(length, tick + fade + 2);
        whole += length >= tick;
    }
    EXPECT_GE(whole, 5) << lengths.size() << " sounds";
}

TEST(DesktopWindow, IsOfTheLaunchersWindowClass) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    GameWindow game(folder.path, {"--scale", "1"});
    ASSERT_TRUE(game.open()) << game.standardError();
    const std::string byName =
        commandOutput("xdotool search --onlyvisible --name '^Quorvel$' | head -n 1");
    ASSERT_NE(byName, "");
    // Both parts of WM_CLASS: the instance's name and the class.
    EXPECT_EQ(commandOutput("xdotool search --onlyvisible --classname '^quorvel$'"), byName);
    EXPECT_EQ(commandOutput("xdotool search --onlyvisible --class '^quorvel$'"), byName);
    EXPECT_EQ(game.endWithCtrlC(), 0);
}

// A key held down comes again and again, marked as repeated.
void pushKey(SDL_Keycode symbol, Uint16 modifiers, bool repeated) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeated ? 1 : 0;
    event.key.keysym.sym = symbol;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(symbol);
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

TEST(DesktopWindow, AFullScreenKeyHeldDownTogglesOnce) {
    RUN_UNDER_XVFB();
    desktop::SdlVideo video;
    desktop::DisplayOptions options;
    options.scale = 1;
    desktop::SdlDisplay display(options, video);
    PageMemory memory;
    PageScreen screen(memory);
    realtime::KeyQueue queue;
    realtime::PlayState play;
    desktop::SdlHost host(display, screen, queue, play);
    const struct {
        const char* what;
        SDL_Keycode symbol;
        Uint16 modifiers;
        bool fullscreenAfter;
    } cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An even number of key presses, so that toggling at each would end where it began.
        for (int press = 0; press < 4; ++press)
            pushKey(c.symbol, c.modifiers, press > 0);
        host.takeEvents();
        EXPECT_EQ(display.fullscreen(), c.fullscreenAfter);
    }
}

struct StartCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> environment;  // nullptr value: unset
    const char* said;
};

TEST(DesktopWindow, WithoutASoundDeviceItSaysSoOnceAndPlaysOnInSilence) {
    RUN_UNDER_XVFB();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TemporaryFolder folder;
    GameWindow window(folder.path, {});
    ASSERT_TRUE(window.open()) << window.standardError();
    window.press({"space"});
    const RgbImage menu = window.steadyPicture();
    window.press({"1"});  // a game, whose falling blocks would tick
    // Played on: the game's screen, and then a block one row lower.
    RgbImage seen = menu;
    int changes = 0;
    for (auto until = std::chrono::steady_clock::now() + 20s;
         changes < 2 && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        RgbImage now = window.capture();
        if (now.width > 0 && !(now == seen)) {
            ++changes;
            seen = std::move(now);
        }
    }
    EXPECT_EQ(changes, 2) << "the game did not play on";
    EXPECT_EQ(window.endWithCtrlC(), 0) << window.standardError();
    // The program's own lines; a sanitizer build may add its report after them.
    std::istringstream lines(window.standardError());
    std::vector<std::string> reports;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("quorvel:", 0) == 0)
            reports.push_back(line);
    }
    ASSERT_EQ(reports.size(), 1u) << window.standardError();
    EXPECT_EQ(reports[0].rfind("quorvel: no sound (", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("playing silently"), std::string::npos) << reports[0];
}

TEST(DesktopStart, WithoutADisplayItSaysSoOnceAndPointsToHeadless) {
    const StartCase cases[] = {
        {"no display variable", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}, "no display"},
        {"a display that is not there",
         {{"DISPLAY", ":7391"}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
         "cannot open the display"},
        {"SDL's offscreen driver",
         {{"DISPLAY", ":7391"}, {"SDL_VIDEODRIVER", "offscreen"}},
         "offscreen"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : c.environment) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        TemporaryFolder folder;
        const testing::RunResult result = runQuorvel({}, folder.path);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.standardError.find(c.said), std::string::npos) << result.standardError;
        EXPECT_NE(result.standardError.find("--headless"), std::string::npos);
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
            << result.standardError;
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
}

TEST(DesktopStart, TheHeadlessProgramLoadsNoDisplayOrSoundLibrary) {
    // The dynamic loader lists what the program would load, and runs nothing of it.
    const std::string loaded =
        commandOutput(std::string("LD_TRACE_LOADED_OBJECTS=1 '") + testing::quorvelBinary() + "'");
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << loaded;
    for (const char* library : {"libSDL2", "libX11", "libwayland", "libasound", "libpulse"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in\n" << loaded;
}

// Without a display too: a replay that cannot be watched is refused before any window opens.
TEST(DesktopStart, AReplayThatCannotBeWatchedIsOneLineAndStatusTwo) {
    TemporaryFolder folder;
    std::ofstream(folder.file("broken.rec")) << "key NOSUCHKEY\n";
    for (const std::string& source : {folder.file("missing.rec"), folder.file("broken.rec"),
                                      std::string("Q1.AAAA"), std::string("Q9.AAAA")}) {
        SCOPED_TRACE(source);
        const testing::RunResult result = runQuorvel({"--replay", source}, folder.path);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.standardError.starts_with("quorvel: ")) << result.standardError;
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
            << result.standardError;
    }
}

TEST(DesktopStart, ARecordingThatCannotBeWrittenEndsWithAClearError) {
    TemporaryFolder folder;
    const testing::RunResult result =
        runQuorvel({"--record", folder.file("no/such/folder/session.txt")}, folder.path);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.standardError.find("quorvel: record error: cannot write"), std::string::npos)
        << result.standardError;
}

}  // namespace
}  // namespace quorvel
