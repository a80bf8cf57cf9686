// Two games printing to one printer file at the same time, as two players sharing a printer
// would: every form must reach the file whole, never with lines of the other between its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::readFile;
using testing::runQuorvel;
using testing::TemporaryFolder;

TEST(SharedPrinterTest, FormsPrintedAtOnceByTwoProgramsStayWhole) {
    TemporaryFolder folder;
    const std::string once = folder.file("once.script");
    std::ofstream(once) << "key x 4 P\nkey ESC 5\n";
    const std::string many = folder.file("many.script");
    constexpr int Forms = 400;
    {
        std::ofstream script(many);
        script << "key x 4\n";
        for (int i = 0; i < Forms; ++i)
            script << "key P\n";
        script << "key ESC 5\n";
    }
    const std::string single = folder.file("single.txt");
    ASSERT_EQ(runQuorvel({"--headless", "--script", once, "--printer", single}).status, 0);
    const std::string form = readFile(single);
    ASSERT_TRUE(form.ends_with("\f\r\n")) << form;

    const std::string shared = folder.file("shared.txt");
    int statuses[2] = {-1, -1};
    std::thread first([&] {
        statuses[0] = runQuorvel({"--headless", "--script", many, "--printer", shared}).status;
    });
    statuses[1] = runQuorvel({"--headless", "--script", many, "--printer", shared}).status;
    first.join();
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], 0);

    const std::string printed = readFile(shared);
    ASSERT_EQ(printed.size(), 2 * Forms * form.size());
    int broken = 0;
    for (std::size_t at = 0; at < printed.size(); at += form.size())
        broken += printed.compare(at, form.size(), form) != 0;
    EXPECT_EQ(broken, 0) << "forms with lines of another in them";
}

}  // namespace
}  // namespace quorvel
