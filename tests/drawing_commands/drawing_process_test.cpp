/*
 * Runs the two drawing programs on a page file and judges each run by its exit status, its two
 * output streams and the bytes left in the page. The option text of a case is split into words and
 * handed to runTool along with an optional page path, and the page is read back once the run has
 * returned. For accepted requests checkPage compares that page with the fixture's original and
 * collects the painted cell, which further tests scale or compare with one another. Refused
 * requests must leave the page as it was. One last test mounts a tiny file system to make
 * reserving the page's space fail.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_commands/page_file.h"
#include "tests/drawing_commands/tool_process.h"

namespace quorvel {
namespace {

using testing::PageFixture;
using testing::PageHeight;
using testing::PageWidth;
using testing::runTool;
using testing::ToolRun;

// The program's name in messages is taken as whatever follows the last slash of these paths, so
// renaming a binary changes the texts expected below.
const std::string Stand = QUORVEL_STAND_BINARY;
const std::string Clips = QUORVEL_CLIPS_BINARY;

// Splits at white space only, with no quoting, so an option can't contain a blank. An empty line
// gives no words, which is how the refusal table runs a program without any arguments.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// One accepted run and what it must paint. The numbers repeat the options because the checks never
// parse the option text, so both have to be changed together: /SIZE:00230017 goes with width 23
// and height 17.
struct Drawing {
    std::string program;
    std::string options;
    int width;
    int height;
    int foreground;
    int background;
    // Whether the foreground colour must be absent from the cell, must appear in it, or may do
    // either. Either is for the cell of a single pixel, where the shape has no room to show.
    enum { Blank, Inked, Either } ink;
};

// Lets GoogleTest name the case in a failure. Without a slash in the path, rfind gives npos, npos
// + 1 wraps to 0, and the whole path is printed.
std::ostream& operator<<(std::ostream& out, const Drawing& drawing) {
    return out << drawing.program.substr(drawing.program.rfind('/') + 1) << " " << drawing.options;
}

// A file that can't be opened gives an empty vector rather than a failure, so a missing page can
// be read before and after a run like the others.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the cell as the command left it, failing at the first pixel out of place.
void checkPage(const Drawing& drawing, const PageFixture& page, std::vector<std::uint8_t>& cell) {
    const std::vector<std::uint8_t> after = page.read();
    // The loop below finds pixels by position, so a page whose size changed must stop the check
    // here. This ASSERT leaves only checkPage; the caller carries on unless it tests for the
    // failure itself.
    ASSERT_EQ(after.size(), page.original().size());
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const std::uint8_t colour = PageFixture::at(after, x, y);
            // The cell lies in the page's top left corner, so one comparison with its width and
            // height decides which rule holds for a pixel.
            if (x >= drawing.width || y >= drawing.height) {
                ASSERT_EQ(colour, PageFixture::at(page.original(), x, y))
                    << "outside the cell at " << x << "," << y;
                continue;
            }
            ASSERT_TRUE(colour == drawing.foreground || colour == drawing.background)
                << "colour " << int(colour) << " at " << x << "," << y;
            // Pixels are appended row by row, so the one at x, y ends up at y * width + x.
            cell.push_back(colour);
        }
    }
}

// The instantiated cases form a suite named Cells/DrawingProcessTest. That keeps them apart from
// the plain TESTs named DrawingProcessTest, which have a different fixture class, something
// GoogleTest does not allow within one suite.
class DrawingProcessTest : public ::testing::TestWithParam<Drawing> {};

TEST_P(DrawingProcessTest, RepaintsTheWholeCellInItsTwoColoursAndNothingElse) {
    const Drawing& drawing = GetParam();
    PageFixture page(drawing.foreground, drawing.background);
    const ToolRun run = runTool(drawing.program, words(drawing.options), page.path());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    std::vector<std::uint8_t> cell;
    // A failed ASSERT inside checkPage would otherwise return here with a cell only partly filled,
    // and the ink check would add a misleading second failure.
    ASSERT_NO_FATAL_FAILURE(checkPage(drawing, page, cell));
    // With equal colours, as in the /FC:2 /BGC:2 case, all 15 pixels of the 5 by 3 cell count as
    // foreground, so that case has to be marked Inked.
    const bool inked = std::count(cell.begin(), cell.end(), drawing.foreground) > 0;
    if (drawing.ink != Drawing::Either) {
        EXPECT_EQ(inked, drawing.ink == Drawing::Inked);
    }
}

// The cases cover both ends of the size range, 1 by 1 and 640 by 350, lower-case options in
// another order, colours written with one to three digits, and the codes 032 and 200, which must
// leave nothing but background.
INSTANTIATE_TEST_SUITE_P(
    Cells, DrawingProcessTest,
    ::testing::Values(
        Drawing{Stand, "/CH:065 /SIZE:00100010 /FC:14 /BGC:01", 10, 10, 14, 1, Drawing::Inked},
        Drawing{Stand, "/CH:032 /SIZE:00100010 /FC:14 /BGC:01", 10, 10, 14, 1, Drawing::Blank},
        Drawing{Stand, "/CH:200 /SIZE:00100010 /FC:14 /BGC:01", 10, 10, 14, 1, Drawing::Blank},
        Drawing{Stand, "/bgc:3 /ch:063 /fc:012 /size:00230017", 23, 17, 12, 3, Drawing::Inked},
        Drawing{Stand, "/CH:087 /SIZE:00010001 /FC:15 /BGC:00", 1, 1, 15, 0, Drawing::Either},
        Drawing{Stand, "/CH:035 /SIZE:06400350 /FC:00 /BGC:15", 640, 350, 0, 15, Drawing::Inked},
        Drawing{Stand, "/CH:081 /SIZE:00050003 /FC:2 /BGC:2", 5, 3, 2, 2, Drawing::Inked},
        Drawing{Clips, "/CLIP:ZERO# /FC:00 /BGC:14", 25, 25, 0, 14, Drawing::Inked},
        Drawing{Clips, "/CLIP:FIVE# /FC:00 /BGC:14", 25, 25, 0, 14, Drawing::Inked},
        Drawing{Clips, "/bgc:4 /fc:11 /clip:nine#", 25, 25, 11, 4, Drawing::Inked}));

// Runs a command on a fresh page and gives its cell.
std::vector<std::uint8_t> drawnCell(const Drawing& drawing) {
    PageFixture page(drawing.foreground, drawing.background);
    const ToolRun run = runTool(drawing.program, words(drawing.options), page.path());
    // An ASSERT needs a function that returns void, so failures here are recorded and the cell is
    // returned all the same, possibly too short.
    EXPECT_EQ(run.status, 0) << run.standardError;
    std::vector<std::uint8_t> cell;
    checkPage(drawing, page, cell);
    return cell;
}

TEST(DrawingProcessTest, ACellTwiceAsLargeRepeatsEachPixelOfTheSmallOneTwice) {
    for (const char* code : {"065", "048", "047", "063"}) {
        const std::string colours = " /FC:14 /BGC:01";
        const auto small =
            drawnCell({Stand, std::string("/CH:") + code + " /SIZE:00100010" + colours, 10, 10, 14,
                       1, Drawing::Inked});
        const auto large =
            drawnCell({Stand, std::string("/CH:") + code + " /SIZE:00200020" + colours, 20, 20, 14,
                       1, Drawing::Inked});
        // drawnCell may return a short cell after a failure, so the sizes are settled before the
        // loops index into both.
        ASSERT_EQ(small.size(), 100u);
        ASSERT_EQ(large.size(), 400u);
        // Each large pixel is traced back by halving its coordinates: x 13, y 7 is entry 153 of
        // the large cell and must equal entry 36 of the small one, at x 6, y 3.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(large[y * 20 + x], small[(y / 2) * 10 + x / 2])
                    << code << " at " << x << "," << y;
    }
}

TEST(DrawingProcessTest, EveryDigitPictureDiffersFromTheOthers) {
    const char* names[] = {"ZERO#", "ONE#", "TWO#",   "THREE#", "FOUR#",
                           "FIVE#", "SIX#", "SEVEN#", "EIGHT#", "NINE#"};
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const char* name : names)
        pictures.push_back(drawnCell({Clips, std::string("/CLIP:") + name + " /FC:00 /BGC:14", 25,
                                      25, 0, 14, Drawing::Inked}));
    // With j below i each pair is compared once, 45 pairs for ten pictures. All are drawn in the
    // same colours and size, so a difference can only be one of shape.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << names[i] << " and " << names[j];
}

// A refused run: the status, one line on standard error, and the page as it was.
struct Refusal {
    std::string program;
    std::string options;
    // "", "unset", "missing", "closed" (a descriptor that is not open), "short", "long", "folder"
    std::string pageProblem = "";
};

// The page problem is printed too, since several cases share the same program and options and
// differ only in that.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
    return out << refusal.program.substr(refusal.program.rfind('/') + 1) << " " << refusal.options
               << " " << refusal.pageProblem;
}

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ReportsOneLineLeavesThePageAndExitsWithStatus2) {
    const Refusal& refusal = GetParam();
    PageFixture page(14, 1);
    // Without a page problem the command gets the fixture's page. The branches below replace the
    // path, or clear it so that no page is named at all.
    std::optional<std::string> pagePath = page.path();
    testing::TemporaryFolder other;
    if (refusal.pageProblem == "unset") {
        pagePath.reset();
    } else if (refusal.pageProblem == "missing") {
        pagePath = other.file("no-such-page");
    } else if (refusal.pageProblem == "closed") {
        // /proc/self means whichever process opens the path, so this looks among the command's own
        // descriptors, not those of the test.
        pagePath = "/proc/self/fd/987";
    } else if (refusal.pageProblem == "short" || refusal.pageProblem == "long") {
        pagePath = other.file("page");
        // One row too few, 223360 bytes, and one byte too many, 224001, on either side of the
        // 224000 a page has.
        const std::size_t size = refusal.pageProblem == "short" ? 640 * 349 : 640 * 350 + 1;
        // The value 9 is none of the colours these requests draw with, so even a partial drawing
        // would change the bytes.
        const std::vector<char> bytes(size, 9);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before it is read back and before the command runs.
        std::ofstream(*pagePath, std::ios::binary).write(bytes.data(), bytes.size());
    } else if (refusal.pageProblem == "folder") {
        pagePath = other.path;
    }
    // A folder has no bytes to compare, and the descriptor path would lead to the test's own
    // descriptors when read here. A missing page stays included and reads as empty.
    const bool pageFile =
        pagePath && refusal.pageProblem != "folder" && refusal.pageProblem != "closed";
    const std::vector<std::uint8_t> before =
        pageFile ? readBytes(*pagePath) : std::vector<std::uint8_t>{};

    const ToolRun run = runTool(refusal.program, words(refusal.options), pagePath);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardOutput, "");
    const std::string name = refusal.program.substr(refusal.program.rfind('/') + 1);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(run.standardError.rfind(name + ": ", 0), 0u) << run.standardError;
    // On empty output the next check would pass by accident: find gives npos, and size() - 1 wraps
    // round to the same value.
    ASSERT_FALSE(run.standardError.empty());
    // The first line break must also be the last character, which means exactly one complete line.
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
    EXPECT_EQ(page.read(), page.original());
    if (pageFile) {
        EXPECT_EQ(readBytes(*pagePath), before);
    }
}

// Requests that are accepted on a proper page. The refusal cases add one fault to them, or use
// them unchanged so that the page is the only thing wrong.
const std::string GoodStand = "/CH:065 /SIZE:00100010 /FC:14 /BGC:01";
const std::string GoodClips = "/CLIP:ONE# /FC:00 /BGC:14";

// Several values sit just past a limit: code 256, width 641, height 351, colour 16. Codes need
// exactly three digits and sizes exactly eight, while a colour may vary in length, so its
// twenty-digit case checks that a number too big for 64 bits is refused and not wrapped into
// range. /ch:066 after /CH:065 counts as a repeat, as case doesn't matter.
INSTANTIATE_TEST_SUITE_P(
    BadRequests, RefusalTest,
    ::testing::Values(
        // Missing, repeated, unknown and valueless options.
        Refusal{Stand, ""}, Refusal{Stand, "/SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /FC:14 /BGC:01"}, Refusal{Stand, "/CH:065 /SIZE:00100010 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:14"}, Refusal{Stand, GoodStand + " /ch:066"},
        Refusal{Stand, GoodStand + " /X:1"}, Refusal{Stand, GoodStand + " extra"},
        Refusal{Stand, "/CH /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:14 /BGC:01 /"},
        Refusal{Stand, "-CH:065 /SIZE:00100010 /FC:14 /BGC:01"},
        // Malformed values.
        Refusal{Stand, "/CH:65 /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:0650 /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:06A /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:256 /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH: /SIZE:00100010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:0010010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:001000100 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:0010x010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:-0100010 /FC:14 /BGC:01"},
        // Sizes of zero or beyond the page.
        Refusal{Stand, "/CH:065 /SIZE:00000010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100000 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:06410010 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100351 /FC:14 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:99999999 /FC:14 /BGC:01"},
        // Colours outside 0 to 15.
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:16 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:14 /BGC:99"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:-1 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC: /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:1e1 /BGC:01"},
        Refusal{Stand, "/CH:065 /SIZE:00100010 /FC:99999999999999999999 /BGC:01"},
        // CLIPS: the same kinds of fault, and picture names it does not know.
        Refusal{Clips, ""}, Refusal{Clips, "/FC:00 /BGC:14"}, Refusal{Clips, GoodClips + " /FC:1"},
        Refusal{Clips, GoodClips + " /CH:065"}, Refusal{Clips, "/CLIP:TEN# /FC:00 /BGC:14"},
        Refusal{Clips, "/CLIP:ONE /FC:00 /BGC:14"}, Refusal{Clips, "/CLIP:1 /FC:00 /BGC:14"},
        Refusal{Clips, "/CLIP: /FC:00 /BGC:14"}, Refusal{Clips, "/CLIP:ONE# /FC:20 /BGC:14"},
        Refusal{Clips, "/CLIP:ONE# /FC:00 /BGC:x"},
        // The page: not named, not there, the wrong size, not a file.
        Refusal{Stand, GoodStand, "unset"}, Refusal{Stand, GoodStand, "missing"},
        Refusal{Stand, GoodStand, "closed"}, Refusal{Clips, GoodClips, "closed"},
        Refusal{Stand, GoodStand, "short"}, Refusal{Stand, GoodStand, "long"},
        Refusal{Stand, GoodStand, "folder"}, Refusal{Clips, GoodClips, "unset"},
        Refusal{Clips, GoodClips, "short"}, Refusal{Clips, GoodClips, "long"}));

TEST(DrawingProcessTest, UsageGoesToStandardOutputWithoutAPageOrOtherOptions) {
    for (const std::string& program : {Stand, Clips}) {
        // In the second line /? stands between a code out of range and an unknown option, and must
        // win over both, whichever side they are on.
        for (const char* options : {"/?", "/CH:999 /? /X"}) {
            const ToolRun run = runTool(program, words(options), std::nullopt);
            EXPECT_EQ(run.status, 0) << program << " " << options;
            EXPECT_EQ(run.standardError, "");
            const std::string name = program.substr(program.rfind('/') + 1);
            EXPECT_EQ(run.standardOutput.rfind("Usage: " + name + " /", 0), 0u)
                << run.standardOutput;
        }
    }
}

// A command line of many words is judged as a whole: the first word at fault is named, and "/?"
// anywhere asks for the usage.
TEST(DrawingProcessTest, ALongCommandLineIsJudgedAsAWhole) {
    PageFixture page(14, 1);
    std::vector<std::string> stray = words(GoodStand);
    // The strays follow four good words, so /X:0 is the first at fault. The message names the
    // option without its value, hence '/X' below.
    for (int i = 0; i < 60; ++i)
        stray.push_back("/X:" + std::to_string(i));
    // These words also lack the size and both colours, yet the repetition is what must be
    // reported.
    std::vector<std::string> repeated(70, "/CH:065");
    std::vector<std::string> usage = stray;
    // The request for usage is the 65th word, behind 60 unknown options, and still has to be
    // found.
    usage.push_back("/?");

    const ToolRun strayRun = runTool(Stand, stray, page.path());
    EXPECT_EQ(strayRun.status, 2);
    EXPECT_EQ(strayRun.standardError, "STAND: unknown option '/X'\n");
    const ToolRun repeatedRun = runTool(Stand, repeated, page.path());
    EXPECT_EQ(repeatedRun.status, 2);
    EXPECT_EQ(repeatedRun.standardError, "STAND: /CH: given more than once\n");
    const ToolRun usageRun = runTool(Stand, usage, page.path());
    EXPECT_EQ(usageRun.status, 0);
    EXPECT_EQ(usageRun.standardOutput.rfind("Usage: STAND /", 0), 0u);
    // One comparison covers all three runs, since none of them may touch the page.
    EXPECT_EQ(page.read(), page.original());
}

// A page that cannot be opened is reported in the system's own words for the error.
TEST(DrawingProcessTest, APageThatCannotBeOpenedIsReportedInTheSystemsWords) {
    testing::TemporaryFolder folder;
    const std::string missing = folder.file("no-such-page");
    // A page has to be opened for writing, which is why a folder fails at the opening itself with
    // EISDIR. The expected text comes from strerror, so it follows the system's wording.
    const struct {
        std::string program;
        std::string options;
        std::string path;
        int error;
    } cases[] = {
        {Stand, GoodStand, missing, ENOENT},
        {Clips, GoodClips, folder.path, EISDIR},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.program, words(c.options), c.path);
        const std::string name = c.program.substr(c.program.rfind('/') + 1);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.standardError, name + ": cannot open QUORVEL_PAGE file '" + c.path +
                                         "': " + std::strerror(c.error) + "\n");
    }
}

// A sparse page file on a full disk: without its blocks reserved first, the drawing's writes
// through the mapping would end the command with SIGBUS.
TEST(DrawingProcessTest, AFullDiskIsOneLineAndStatus1) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system takes root";
    testing::TemporaryFolder folder;
    const std::string disk = folder.file("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    // Smaller than a page, so no page's blocks fit.
    ASSERT_EQ(mount("quorvel-test", disk.c_str(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    // Created only once the mount has succeeded, and after the folder, so it is destroyed first
    // and the file system is gone before the folder's own destructor runs. MNT_DETACH lets the
    // unmount go through even if something in it is still open.
    const struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string path = disk + "/page";
    std::ofstream(path).close();
    // Gives the file its full length of 224000 bytes without using any blocks. The size is
    // therefore right, and the failure comes only when space is reserved on a disk of 65536 bytes.
    ASSERT_EQ(truncate(path.c_str(), PageWidth * PageHeight), 0);

    for (const auto& [program, options] : {std::pair{Stand, GoodStand}, {Clips, GoodClips}}) {
        const ToolRun run = runTool(program, words(options), path);
        const std::string name = program.substr(program.rfind('/') + 1);
        // Status 1, not the 2 of a refused request: the options and the page's size are in order,
        // and only the disk falls short.
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.standardError, name + ": cannot reserve QUORVEL_PAGE file '" + path +
                                         "': " + std::strerror(ENOSPC) + "\n");
    }
    // The same through the C library, as the commands run in the sanitizer builds.
    auto page = drawing_commands::PageFile::open(path.c_str());
    // get_if gives null when the page opened after all, so the pointer has to be checked before
    // writeFailed is read through it.
    const auto* error = std::get_if<drawing_commands::PageError>(&page);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->writeFailed);
}

}  // namespace
}  // namespace quorvel
