#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/file_printer.h"
#include "services/program_end.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::readFile;
using testing::TemporaryFolder;

TEST(FilePrinterTest, AppendsLinesWithCrLfToWhatIsThere) {
    TemporaryFolder folder;
    const std::string path = folder.file("printer.txt");
    {
        FilePrinter printer(path);
        printer.printLine("first");
        printer.printLine("");
        printer.printLine("\f");
    }
    {
        FilePrinter printer(path);
        printer.printLine("again");
    }
    EXPECT_EQ(readFile(path), "first\r\n\r\n\f\r\nagain\r\n");
}

// A form reaches the file in one piece at its form feed, so that nothing of another program
// printing to the same file can come between its lines; what is left of an unfinished form is
// written when the printer goes.
TEST(FilePrinterTest, AFormIsWrittenWholeAtItsFormFeed) {
    TemporaryFolder folder;
    const std::string path = folder.file("printer.txt");
    {
        FilePrinter printer(path);
        printer.printLine("one");
        printer.printLine("two");
        EXPECT_EQ(readFile(path), "");
        printer.printLine("\f");
        EXPECT_EQ(readFile(path), "one\r\ntwo\r\n\f\r\n");
        printer.printLine("cut short");
    }
    EXPECT_EQ(readFile(path), "one\r\ntwo\r\n\f\r\ncut short\r\n");
}

TEST(FilePrinterTest, NothingIsOpenedUntilTheFirstLine) {
    TemporaryFolder folder;
    { FilePrinter printer(folder.file("never.txt")); }
    EXPECT_NE(access(folder.file("never.txt").c_str(), F_OK), 0);
}

TEST(FilePrinterTest, FailuresNameTheReasonAndThePath) {
    TemporaryFolder folder;
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {folder.path, "printer error: cannot write " + folder.path + ": Is a directory"},
        {folder.file("missing/printer.txt"), "printer error: cannot write " +
                                                 folder.file("missing/printer.txt") +
                                                 ": No such file or directory"},
    };
    for (const Case& c : cases) {
        FilePrinter printer(c.path);
        try {
            printer.printLine("x");
            ADD_FAILURE() << c.path;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(FilePrinterTest, AFullDeviceIsAFailure) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    FilePrinter printer("/dev/full");
    printer.printLine("x");
    EXPECT_THROW(printer.printLine("\f"), FatalError);
}

// A FIFO nobody reads fails at once; one whose reader stops reading fails once nothing has been
// taken for the wait limit. Neither holds the program for ever.
TEST(FilePrinterTest, ADestinationThatTakesNothingIsGivenUp) {
    TemporaryFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        FilePrinter printer(fifo);
        try {
            printer.printLine("x");
            ADD_FAILURE() << "printed to a FIFO nobody reads";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.what(),
                      "printer error: cannot write " + fifo + ": No such device or address");
        }
    }
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    FilePrinter printer(fifo, std::chrono::milliseconds(100));
    const std::string line(70, '=');
    try {
        // A pipe holds at most a megabyte here; the reader never reads.
        for (int i = 0; i < 20'000; ++i) {
            printer.printLine(line);
            printer.printLine("\f");
        }
        ADD_FAILURE() << "a megabyte went into a pipe nobody reads";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.what(),
                  "printer error: cannot write " + fifo + ": nothing was taken for 0.1 s");
    }
    close(reader);
}

}  // namespace
}  // namespace quorvel
