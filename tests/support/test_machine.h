#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_machine.h"
#include "program/program.h"

namespace quorvel::testing {

// A fresh headless machine and program for one test. Keys come from a script given as text;
// printer and tone log go to files in a private temporary folder.
struct TestMachine {
    explicit TestMachine(std::string_view script = "", double startSeconds = 43200.0);
    ~TestMachine();

    // Replaces the random generator, e.g. with one that deals chosen digits.
    void useRandom(Random& random);

    std::string folder;
    std::string printerPath;
    std::string tonesPath;
    std::unique_ptr<headless::HeadlessMachine> machine;
    std::unique_ptr<Program> program;
};

// Gives every glyph and digit picture a distinct made-up image without running any command, so
// tests of drawing code need neither the drawing commands nor their shapes.
void fillSyntheticAssets(Program& program);

// The colour at a world point of a page.
Colour pixelAt(const PageScreen& screen, int page, int x, int y);

// Reads a whole file ("" if it cannot).
std::string readFile(const std::string& path);
// Whether an executable of that name is in one of PATH's folders.
bool onPath(const std::string& program);
// What a shell command writes on its standard output ("" if it cannot be run).
std::string commandOutput(const std::string& command);

// The words as the null-terminated array of pointers that a new program's argv or envp is; the
// words must outlive it.
std::vector<char*> nullTerminated(std::vector<std::string>& words);

// The path of the quorvel program built with the tests.
const char* quorvelBinary();

// Runs the real quorvel program with the arguments; returns its exit status and what it wrote to
// standard error.
struct RunResult {
    int status = -1;
    std::string standardError;
};
RunResult runQuorvel(const std::vector<std::string>& arguments,
                     const std::string& workingFolder = "");
// The same for one of the programs beside the drawing commands, such as "quorvel-export".
RunResult runOwnProgram(const std::string& name, const std::vector<std::string>& arguments);

// A temporary folder that is removed with the object.
struct TemporaryFolder {
    TemporaryFolder();
    ~TemporaryFolder();
    std::string path;
    std::string file(std::string_view name) const { return path + "/" + std::string(name); }
};

}  // namespace quorvel::testing
