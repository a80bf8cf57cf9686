/*
 * Saves, loads and locates the desktop preferences, using real files in temporary folders. Loading
 * has to return usable preferences whatever stands at the path, with defaults for what it cannot
 * take and a reason through an optional second argument, while saving reports failure by its
 * result. The last test changes the process's environment and puts it back.
 */
#include "backends/desktop/desktop_preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

using testing::readFile;
using testing::TemporaryFolder;

void write(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a test loads it.
    std::ofstream(path) << text;
}

TEST(DesktopPreferences, WhatIsSavedIsReadBackAndTheFolderIsMade) {
    TemporaryFolder folder;
    const std::string path = folder.file("config/quorvel/desktop.conf");
    DesktopPreferences saved;
    saved.x = -20;
    saved.y = 40;
    saved.width = 1280;
    saved.height = 960;
    saved.fullscreen = true;
    saved.volume = 35;
    ASSERT_TRUE(savePreferences(path, saved));
    EXPECT_EQ(loadPreferences(path), saved);
    // Nothing of the game's own settings is in the file.
    EXPECT_EQ(readFile(path).find("delay"), std::string::npos);
}

TEST(DesktopPreferences, AMissingOrDamagedFileGivesTheDefaultsLineByLine) {
    TemporaryFolder folder;
    EXPECT_EQ(loadPreferences(folder.file("none.conf")), DesktopPreferences{});
    write(folder.file("damaged.conf"),
          "width = wide\nheight=700\nvolume = 400\n= 3\nx\nfullscreen = maybe\n"
          "# volume = 10\ny = 99999999999\n\x01\x02\n");
    // Only height=700 counts, which also shows that the spaces around the equals sign are
    // optional. The other lines leave their fields at the defaults; 99999999999, for one, does not
    // fit a 32-bit int.
    DesktopPreferences expected;
    expected.height = 700;
    EXPECT_EQ(loadPreferences(folder.file("damaged.conf")), expected);
}

// Whatever stands in the file's place, reading it neither waits nor fills memory: a FIFO nobody
// writes to, an endless device and a huge file are each refused at once, with a reason, and the
// game gets the defaults. A file at the limit is still read.
TEST(DesktopPreferences, AFileThatCannotBeUsedIsRefusedAtOnceWithAReason) {
    TemporaryFolder folder;
    const std::string fifo = folder.file("fifo.conf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string endless = folder.file("endless.conf");
    std::filesystem::create_symlink("/dev/zero", endless);
    const std::string huge = folder.file("huge.conf");
    // The first line takes 11 bytes, so the file is 11 over the limit, and its valid volume must
    // not be taken either.
    write(huge, "volume = 5\n" + std::string(LargestPreferencesBytes, '#'));
    const std::string largest = folder.file("largest.conf");
    // 11 bytes of setting and the # make 12, so the padding brings the file to exactly the limit.
    write(largest, "volume = 5\n#" + std::string(LargestPreferencesBytes - 12, ' '));
    struct Case {
        std::string path;
        std::string problem;
    } cases[] = {
        {fifo, "not a regular file"},        {endless, "not a regular file"},
        {folder.path, "not a regular file"}, {huge, "larger than 64 KiB"},
        {folder.file("missing.conf"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Fresh for each case, since a missing file must leave it empty: having no preferences yet
        // is not a problem to report.
        std::string problem;
        EXPECT_EQ(loadPreferences(c.path, &problem), DesktopPreferences{});
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    EXPECT_EQ(loadPreferences(largest, &problem).volume, 5);
    EXPECT_EQ(problem, "");
}

TEST(DesktopPreferences, AFileThatCannotBeWrittenIsReportedAndLeavesTheOldOne) {
    TemporaryFolder folder;
    const std::string path = folder.file("desktop.conf");
    DesktopPreferences old;
    old.volume = 10;
    ASSERT_TRUE(savePreferences(path, old));
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // though desktop.conf keeps its own mode.
    ASSERT_EQ(chmod(folder.path.c_str(), 0500), 0);
    DesktopPreferences next;
    next.volume = 90;
    // As root the folder's mode does not stop the write; then the new file must be whole.
    const bool written = savePreferences(path, next);
    EXPECT_EQ(loadPreferences(path), written ? next : old);
    chmod(folder.path.c_str(), 0700);
    EXPECT_FALSE(savePreferences("", next));
}

TEST(DesktopPreferences, TheFileLivesUnderTheXdgConfigFolderOrTheHomesConfig) {
    // An empty or relative XDG_CONFIG_HOME counts as unset. With neither variable the path is
    // empty, which savePreferences refuses.
    struct Case {
        const char* config;  // nullptr: unset
        const char* home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/quorvel/desktop.conf"},
        {nullptr, "/home/p", "/home/p/.config/quorvel/desktop.conf"},
        {"relative/cfg", "/home/p", "/home/p/.config/quorvel/desktop.conf"},
        {"", "/home/p", "/home/p/.config/quorvel/desktop.conf"},
        {nullptr, nullptr, ""},
    };
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv and unsetenv may invalidate the string getenv returned. Afterwards the
    // old pointer only tells whether the variable was set, so that an unset one is not restored as
    // empty.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(preferencesPath(), c.path);
    }
    oldConfig ? setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace quorvel::desktop
