/*
 * Prints through an AnnouncingPrinter set over a FilePrinter and reads back what it announced on a
 * temporary stream. A form feed ends a page, so two forms of three lines each must give two
 * messages, not six.
 */
#include "backends/desktop/announcing_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "machine/file_printer.h"
#include "services/program_end.h"
#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

std::string written(std::FILE* file) {
    // Reading straight after writing on one stream needs a repositioning in between, and the text
    // starts at offset 0.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(AnnouncingPrinter, EachPrintedPageIsAnnouncedOnceWithTheFilesFullPath) {
    testing::TemporaryFolder folder;
    // The printer is given only the relative name, so the working directory decides the full path
    // expected below.
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    FilePrinter file("form.txt");
    std::FILE* output = std::tmpfile();
    AnnouncingPrinter printer(file, "form.txt", output);
    for (int form = 0; form < 2; ++form) {
        printer.printLine("Name : ....");
        printer.printLine("");
        printer.printLine("\f");
    }
    EXPECT_EQ(written(output), "quorvel: printed to " + folder.file("form.txt") + "\n" +
                                   "quorvel: printed to " + folder.file("form.txt") + "\n");
    std::fclose(output);
    EXPECT_EQ(chdir("/"), 0);
}

TEST(AnnouncingPrinter, APageThatCouldNotBeWrittenIsNotAnnounced) {
    testing::TemporaryFolder folder;
    // The constructor stands outside EXPECT_THROW, so the missing folders must not matter until
    // the form feed.
    FilePrinter file(folder.file("no/such/folder/form.txt"));
    std::FILE* output = std::tmpfile();
    AnnouncingPrinter printer(file, folder.file("no/such/folder/form.txt"), output);
    EXPECT_THROW(printer.printLine("\f"), FatalError);
    EXPECT_EQ(written(output), "");
    std::fclose(output);
}

}  // namespace
}  // namespace quorvel::desktop
