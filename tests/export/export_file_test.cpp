#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/export/export_file.h"
#include "services/program_end.h"
#include "tests/support/test_machine.h"

namespace quorvel::exports {
namespace {

using testing::TemporaryFolder;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::unique_ptr<ExportFile> written(const std::string& path, const std::string& text) {
    auto file = std::make_unique<ExportFile>(path);
    EXPECT_EQ(write(file->descriptor(), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
    return file;
}

// Every spelling of one file is one target, whether the file exists yet or not, and a symbolic
// link stands for the file it leads to, also one not made yet.
TEST(ExportTarget, NamesTheFileEveryNameOfItLeadsTo) {
    TemporaryFolder folder;
    const std::string real = std::filesystem::canonical(folder.path).string();
    std::filesystem::create_directory(folder.file("sub"));
    std::filesystem::create_symlink("sub/later.gif", folder.file("link.gif"));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    for (const std::string& name : {std::string("new.png"), std::string("./new.png"),
                                    folder.file("new.png"), std::string("sub/../new.png")})
        EXPECT_EQ(exportTarget(name), real + "/new.png") << name;
    EXPECT_EQ(exportTarget("link.gif"), real + "/sub/later.gif");
    EXPECT_EQ(exportTarget(folder.file("link.gif")), real + "/sub/later.gif");
    std::filesystem::current_path(before);
}

// Through a link to a file that does not exist yet, the file is written and the link stays.
TEST(ExportFile, WritesThroughALinkToANewFile) {
    TemporaryFolder folder;
    std::filesystem::create_symlink("target.rec", folder.file("link.rec"));
    std::unique_ptr<ExportFile> file = written(folder.file("link.rec"), "recording");
    commitAll({file.get()});
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.rec")));
    EXPECT_EQ(testing::readFile(folder.file("target.rec")), "recording");
}

// When one file of an export cannot take its name, none does: a new file is gone again and a
// replaced one is back as it was, and nothing is left beside them.
TEST(ExportFile, CommitsEveryFileOrNone) {
    TemporaryFolder folder;
    writeFile(folder.file("old.gif"), "the old film");
    std::unique_ptr<ExportFile> film = written(folder.file("old.gif"), "the new film");
    std::unique_ptr<ExportFile> sound = written(folder.file("new.wav"), "sound");
    std::unique_ptr<ExportFile> still = written(folder.file("still.png"), "still");
    // The last name is taken by a folder with something in it once the files are made, which no
    // rename can replace.
    std::filesystem::create_directories(folder.file("still.png/inside"));
    EXPECT_THROW(commitAll({film.get(), sound.get(), still.get()}), FatalError);
    film.reset();
    sound.reset();
    still.reset();
    EXPECT_EQ(testing::readFile(folder.file("old.gif")), "the old film");
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.wav")));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.gif", "still.png"}));
}

}  // namespace
}  // namespace quorvel::exports
