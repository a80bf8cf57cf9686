#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

// Printing from the contribution screen to a destination that cannot take the form ends the
// program with one report naming the destination and the reason, and status 1.
TEST(PrinterFaultTest, AFailingDestinationEndsTheProgramWithOneReport) {
    testing::TemporaryFolder folder;
    const std::string script = folder.file("print.script");
    std::ofstream(script) << "key x 4 P\nkey ESC 5\n";
    struct Case {
        std::string destination;
        std::string report;
    };
    const std::vector<Case> cases{
        {"/dev/full", "quorvel: printer error: cannot write /dev/full: No space left on device"},
        {folder.path, "quorvel: printer error: cannot write " + folder.path + ": Is a directory"},
        {folder.file("missing/printer.txt"), "quorvel: printer error: cannot write " +
                                                 folder.file("missing/printer.txt") +
                                                 ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const testing::RunResult result =
            testing::runQuorvel({"--headless", "--script", script, "--printer", c.destination});
        EXPECT_EQ(result.status, 1) << c.destination;
        // The report is the last thing written, and the only report.
        const std::string& error = result.standardError;
        EXPECT_TRUE(error.ends_with(c.report + "\n"))
            << error.substr(error.size() > 300 ? error.size() - 300 : 0);
        EXPECT_EQ(error.find("quorvel:"), error.rfind("quorvel:")) << c.destination;
    }
}

}  // namespace
}  // namespace quorvel
