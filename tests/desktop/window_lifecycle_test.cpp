// How the window program begins and ends: where its window opens, what it keeps when it ends in
// any way but a crash, what it leaves alone when it cannot start, and what the programs it
// starts inherit from it.
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "backends/desktop/desktop_preferences.h"
#include "tests/desktop/game_window.h"

namespace quorvel {
namespace {

using namespace window_testing;

std::string preferencesIn(const TemporaryFolder& folder) {
    return folder.file("config/quorvel/desktop.conf");
}

// Where the window's inside is on the screen, as the X server has it.
std::string clientPlace(const std::string& window) {
    std::istringstream lines(commandOutput("xwininfo -id " + window));
    std::string place;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Absolute upper-left") != std::string::npos)
            place += line.substr(line.find(':') + 1) + " ";
    }
    return place;
}

// The window manager's frame is drawn around the window once it sets the frame's extents.
bool framed(const std::string& window) {
    return commandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS").find(" = ") !=
           std::string::npos;
}

// An X server of the test's own, which the test can take away from under the game.
class OwnXServer {
  public:
    explicit OwnXServer(const std::string& screen = "1024x768x24") {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp",
                                                 "-screen", "0", screen},
                        ends[1]);
        close(ends[1]);
        char number[16] = {};
        std::size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t n = read(ends[0], number + got, sizeof number - 1 - got);
            if (n <= 0 || number[got + n - 1] == '\n') {
                got += n > 0 ? static_cast<std::size_t>(n) : 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        close(ends[0]);
        if (got > 0)
            display_ = ":" + std::string(number, got - (number[got - 1] == '\n' ? 1 : 0));
    }
    const std::string& display() const { return display_; }
    void end() { server_.reset(); }

  private:
    std::optional<Helper> server_;
    std::string display_;
};

// The window manager's frame around a window, on the screen: where its outer corner is and how
// large it is, with the size of the window inside it.
struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int insideWidth = 0;
    int insideHeight = 0;
    bool operator==(const Frame&) const = default;
};

std::optional<Frame> frameNow(const std::string& window) {
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string extents = commandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS");
    const auto equals = extents.find(" = ");
    if (equals == std::string::npos || std::sscanf(extents.c_str() + equals + 3, "%d, %d, %d, %d",
                                                   &left, &right, &top, &bottom) != 4) {
        return std::nullopt;
    }
    Frame frame;
    std::istringstream lines(commandOutput("xwininfo -id " + window));
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const int value = std::atoi(line.c_str() + colon + 1);
        if (line.find("Absolute upper-left X") != std::string::npos)
            frame.x = value - left;
        if (line.find("Absolute upper-left Y") != std::string::npos)
            frame.y = value - top;
        if (line.find("  Width:") != std::string::npos)
            frame.insideWidth = value;
        if (line.find("  Height:") != std::string::npos)
            frame.insideHeight = value;
    }
    frame.width = frame.insideWidth + left + right;
    frame.height = frame.insideHeight + top + bottom;
    return frame;
}

// The frame once the window manager has framed the window and the frame has stopped changing.
std::optional<Frame> settledFrame(const std::string& window) {
    std::optional<Frame> last;
    const bool steady = eventually([&] {
        std::this_thread::sleep_for(150ms);
        const std::optional<Frame> now = frameNow(window);
        const bool same = now && last && *now == *last;
        last = now;
        return same;
    });
    return steady ? last : std::nullopt;
}

// Openbox, a small window manager that follows the ICCCM and EWMH as the big desktops do: a window
// asked to open at a place has its frame put there, and the frame's size is told to the window
// (_NET_FRAME_EXTENTS). Without a window manager there is no frame, and no such fault shows.
TEST(WindowLifecycle, WithAWindowManagerTenRunsInARowOpenWhereTheFirstDid) {
    RUN_UNDER_XVFB();
    REQUIRE_OPENBOX();
    TemporaryFolder folder;
    // A window well inside the desktop, which the window manager need not push back onto it.
    std::filesystem::create_directories(folder.file("config/quorvel"));
    std::ofstream(preferencesIn(folder)) << "width = 640\nheight = 480\n";
    const std::unique_ptr<Helper> manager = startOpenbox();
    ASSERT_TRUE(manager) << "openbox did not start";

    std::vector<std::string> places;
    std::vector<std::string> kept;
    for (int run = 0; run < 10; ++run) {
        GameWindow game(folder.path, {});
        ASSERT_TRUE(game.open()) << game.standardError();
        ASSERT_TRUE(eventually([&] { return framed(game.windowId()); }));
        // Mapped and framed; the place settles once the window manager has moved it.
        std::string place = clientPlace(game.windowId());
        ASSERT_TRUE(eventually([&] {
            std::this_thread::sleep_for(100ms);
            const std::string now = clientPlace(game.windowId());
            const bool steady = now == place;
            place = now;
            return steady;
        }));
        places.push_back(place);
        ASSERT_EQ(game.endWithCtrlC(), 0) << game.standardError();
        const desktop::DesktopPreferences remembered =
            desktop::loadPreferences(preferencesIn(folder));
        ASSERT_TRUE(remembered.x && remembered.y) << readFile(preferencesIn(folder));
        kept.push_back(std::to_string(*remembered.x) + "," + std::to_string(*remembered.y));
    }
    for (int run = 1; run < 10; ++run) {
        EXPECT_EQ(places[run], places[0]) << "run " << run + 1 << " opened elsewhere";
        EXPECT_EQ(kept[run], kept[0]) << "run " << run + 1 << " kept another place";
    }
}

// On the 1280 x 1024 screen a 1280 x 960 window would fit alone, but not in openbox's frame: the
// largest size that fits is the one whose window and frame both do, by default and when a scale
// too large is asked for.
TEST(WindowLifecycle, TheLargestWindowThatFitsCountsTheWindowManagersFrame) {
    RUN_UNDER_XVFB();
    REQUIRE_OPENBOX();
    const std::unique_ptr<Helper> manager = startOpenbox();
    ASSERT_TRUE(manager) << "openbox did not start";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--scale", "2"}}) {
        SCOPED_TRACE(arguments.empty() ? "by default" : "--scale 2");
        TemporaryFolder folder;
        GameWindow game(folder.path, arguments);
        ASSERT_TRUE(game.open()) << game.standardError();
        const std::optional<Frame> frame = settledFrame(game.windowId());
        ASSERT_TRUE(frame) << "the window was never framed";
        EXPECT_GE(frame->x, 0);
        EXPECT_GE(frame->y, 0);
        EXPECT_LE(frame->x + frame->width, 1280) << frame->width << " x " << frame->height;
        EXPECT_LE(frame->y + frame->height, 1024) << frame->width << " x " << frame->height;
        // Still the largest whole scale that does fit.
        EXPECT_EQ(frame->insideWidth, 640);
        EXPECT_EQ(frame->insideHeight, 480);
        ASSERT_EQ(game.endWithCtrlC(), 0) << game.standardError();
        if (!arguments.empty()) {
            EXPECT_NE(game.standardError().find(
                          "quorvel: --scale 2 does not fit on the desktop; using --scale 1\n"),
                      std::string::npos)
                << game.standardError();
        }
    }
}

// A scale asked for sets the window's size and nothing else: the window opens where it was left.
// On a screen where twice the picture fits with its frame.
TEST(WindowLifecycle, AScaleAskedForKeepsTheRememberedPlace) {
    RUN_UNDER_XVFB();
    REQUIRE_OPENBOX();
    OwnXServer server("1920x1200x24");
    ASSERT_FALSE(server.display().empty());
    const std::string shared = std::getenv("DISPLAY");
    setenv("DISPLAY", server.display().c_str(), 1);
    {
        const std::unique_ptr<Helper> manager = startOpenbox();
        ASSERT_TRUE(manager) << "openbox did not start";
        TemporaryFolder folder;
        std::filesystem::create_directories(folder.file("config/quorvel"));
        std::ofstream(preferencesIn(folder)) << "x = 100\ny = 80\nwidth = 640\nheight = 480\n";
        GameWindow game(folder.path, {"--scale", "2"});
        ASSERT_TRUE(game.open()) << game.standardError();
        const std::optional<Frame> frame = settledFrame(game.windowId());
        ASSERT_TRUE(frame) << "the window was never framed";
        EXPECT_EQ(frame->x, 100);
        EXPECT_EQ(frame->y, 80);
        EXPECT_EQ(frame->insideWidth, 1280);
        EXPECT_EQ(frame->insideHeight, 960);
        EXPECT_EQ(game.endWithCtrlC(), 0) << game.standardError();
    }
    setenv("DISPLAY", shared.c_str(), 1);
}

// A logout or a closed terminal ends the game as closing its window does: with status 0, and
// what the window remembers written; so does Ctrl+C in the terminal the game was started from.
TEST(WindowLifecycle, ASignalToEndKeepsWhatTheWindowRemembers) {
    RUN_UNDER_XVFB();
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        GameWindow game(folder.path, {"--scale", "1"});
        ASSERT_TRUE(game.open()) << game.standardError();
        EXPECT_EQ(game.endWithSignal(signal), 0) << game.standardError();
        const desktop::DesktopPreferences remembered =
            desktop::loadPreferences(preferencesIn(folder));
        EXPECT_TRUE(remembered.width && remembered.height) << game.standardError();
    }
}

// The X server going away (it ended, or the connection to it broke) is the end of the game, not a
// crash: one line of the program's own in place of Xlib's, status 1, and what the window
// remembers written.
TEST(WindowLifecycle, TheDisplayGoingAwayIsOneLineAndKeepsWhatTheWindowRemembers) {
    RUN_UNDER_XVFB();
    OwnXServer server;
    ASSERT_FALSE(server.display().empty());
    const std::string shared = std::getenv("DISPLAY");
    setenv("DISPLAY", server.display().c_str(), 1);
    TemporaryFolder folder;
    {
        GameWindow game(folder.path, {"--scale", "1"});
        EXPECT_TRUE(game.open()) << game.standardError();
        server.end();
        EXPECT_EQ(game.exitStatus(), 1);
        const std::string error = game.standardError();
        EXPECT_EQ(error.substr(0, error.find('\n') + 1), "quorvel: the display went away\n");
        EXPECT_EQ(error.find("XIO"), std::string::npos) << error;
    }
    setenv("DISPLAY", shared.c_str(), 1);
    const desktop::DesktopPreferences remembered = desktop::loadPreferences(preferencesIn(folder));
    EXPECT_TRUE(remembered.width && remembered.height) << readFile(preferencesIn(folder));
}

// Whatever stands in the place of the preferences file, the game starts at once with the
// defaults and says so in one line.
TEST(WindowLifecycle, APreferencesFileThatCannotBeUsedNeverStopsTheGame) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("config/quorvel"));
    const std::string path = preferencesIn(folder);
    for (const char* kind : {"fifo", "endless"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(path);
        if (std::string(kind) == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path);
        GameWindow game(folder.path, {"--scale", "1"});
        ASSERT_TRUE(game.open()) << game.standardError();
        EXPECT_EQ(game.endWithCtrlC(), 0);
        EXPECT_EQ(game.standardError(), "quorvel: ignoring " + path + ": not a regular file\n");
    }
}

// Without a window there is no session: an older recording is left as it was.
TEST(WindowLifecycle, ARecordingIsReplacedOnlyOnceTheWindowIsOpen) {
    TemporaryFolder folder;
    const std::string old = folder.file("old.rec");
    const std::string script = "key 1\nshot old.png\n";
    std::ofstream(old) << script;
    // No display of either kind for this run.
    std::map<std::string, std::string> displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name))
            displays[name] = value;
        unsetenv(name);
    }
    const testing::RunResult result = runQuorvel({"--record", old}, folder.path);
    for (const auto& [name, value] : displays)
        setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(result.status, 1) << result.standardError;
    EXPECT_EQ(readFile(old), script);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              1)
        << "something left beside the recording";
}

// A copy of the program whose STAND lists, on its first run, the files it inherited open.
std::string programListingInheritedFiles(const TemporaryFolder& folder) {
    const std::string listing = folder.file("inherited.txt");
    // ls is started before any redirection of the shell's own, so it sees what STAND was given.
    return programWithStandWrapped(folder, "[ -e '" + listing + "' ] || { ls -l /proc/$$/fd/ > '" +
                                               listing + ".new' && mv '" + listing + ".new' '" +
                                               listing + "'; }\n");
}

// The drawing commands, like anything else the program starts, get the page and nothing of the
// program's own files: not the recording in particular, which is open all through start-up.
TEST(WindowLifecycle, AStartedCommandInheritsNothingOfTheRecording) {
    RUN_UNDER_XVFB();
    TemporaryFolder folder;
    GameWindow game(folder.path, {"--scale", "1", "--record", "session.txt"},
                    programListingInheritedFiles(folder));
    ASSERT_TRUE(game.open()) << game.standardError();
    const std::string listing = folder.file("inherited.txt");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(listing); }));
    EXPECT_EQ(game.endWithCtrlC(), 0);
    const std::string inherited = readFile(listing);
    EXPECT_NE(inherited.find(" 3 -> "), std::string::npos) << "no page listed:\n" << inherited;
    EXPECT_EQ(inherited.find("session.txt"), std::string::npos) << inherited;
}

}  // namespace
}  // namespace quorvel
