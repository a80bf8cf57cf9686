/*
 * Gives tests two ways to exercise the program: inside the test process on a headless machine, or
 * as a child process whose exit status and error text are collected. Both write into a newly made
 * temporary folder that a destructor deletes, so output has to be read while the owning object is
 * alive. The picture filler and the pixel reader serve the in-process way, while the argument
 * array and the file reader carry data into and out of a child.
 */
#include "tests/support/test_machine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace quorvel::testing {

namespace {

std::string makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, which is why it gets the string's own
    // writable buffer. Failure ends the test process, since no later step could work without the
    // folder.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

}  // namespace

TemporaryFolder::TemporaryFolder() : path(makeTemporaryFolder()) {}
TemporaryFolder::~TemporaryFolder() {
    // Taking an error code keeps remove_all from throwing on a file system error, which inside a
    // destructor would terminate the tests.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

TestMachine::TestMachine(std::string_view script, double startSeconds)
    : folder(makeTemporaryFolder()),
      printerPath(folder + "/printer.txt"),
      tonesPath(folder + "/tones.txt") {
    headless::HeadlessOptions options;
    options.script = scripts::parseScript(script, "test-script");
    options.startSeconds = startSeconds;
    options.printerPath = printerPath;
    options.tonesPath = tonesPath;
    options.toolsDirectory = QUORVEL_TEST_TOOLS_DIR;
    machine = std::make_unique<headless::HeadlessMachine>(std::move(options));
    program = std::make_unique<Program>(machine->platform());
}

TestMachine::~TestMachine() {
    // The program was built on the machine's platform, so it goes first; the folder goes last,
    // once the machine that was given paths in it is gone.
    program.reset();
    machine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Builds a second Program on the same machine and carries over only pictures and settings; other
// program state starts anew. References into the old Program dangle afterwards, so call this
// before taking any.
void TestMachine::useRandom(Random& random) {
    Platform platform = machine->platform();
    Platform replaced{platform.screen,  platform.keyboard, platform.clock,        random,
                      platform.speaker, platform.printer,  platform.commandRunner};
    auto fresh = std::make_unique<Program>(replaced);
    fresh->glyphAtlas = program->glyphAtlas;
    fresh->digitClips = program->digitClips;
    fresh->settings = program->settings;
    program = std::move(fresh);
}

void fillSyntheticAssets(Program& program) {
    // Glyph n: blue with a yellow diagonal starting n pixels in, so each is distinct.
    for (std::size_t n = 0; n < program.glyphAtlas.size(); ++n) {
        Image& image = program.glyphAtlas[n];
        image.width = image.height = GlyphSize;
        image.pixels.assign(GlyphSize * GlyphSize, 1);
        if (n == 0)
            continue;  // the space stays all blue
        for (int i = 0; i < GlyphSize; ++i) {
            image.pixels[i * GlyphSize + (i + n) % GlyphSize] = 14;
            // Glyphs whose numbers differ by GlyphSize share a diagonal, so a marked row moves
            // down one for each GlyphSize glyphs: glyph GlyphSize + 3 marks row 1 where glyph 3
            // marks row 0.
            image.pixels[(n / GlyphSize) % GlyphSize * GlyphSize + i] = (n & 1) ? 14 : 1;
        }
    }
    // Digit d: yellow with d + 1 black rows at the top.
    for (std::size_t d = 0; d < program.digitClips.size(); ++d) {
        Image& image = program.digitClips[d];
        image.width = image.height = DigitClipSize;
        image.pixels.assign(DigitClipSize * DigitClipSize, 14);
        // Digit 2 blackens the first 3 * DigitClipSize pixels. The number of clips must not exceed
        // DigitClipSize, or the fill would run past the picture.
        std::fill_n(image.pixels.begin(), (d + 1) * DigitClipSize, Colour{0});
    }
}

Colour pixelAt(const PageScreen& screen, int page, int x, int y) {
    // World points count from 1 while pixels are stored row by row from 0: (1, 1) is index 0 and
    // (1, 2) is index ScreenWidth.
    return screen.pagePixels(page)[(y - 1) * ScreenWidth + (x - 1)];
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        pclose(pipe);
    }
    return text;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// The pointers lead into the strings' own buffers, so changing or adding words afterwards can
// invalidate them.
std::vector<char*> nullTerminated(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

const char* quorvelBinary() {
    return QUORVEL_BINARY;
}

namespace {

RunResult runBinary(const std::string& binary, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) {
    TemporaryFolder scratch;
    const std::string errorPath = scratch.file("stderr.txt");
    std::vector<std::string> words{binary};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = nullTerminated(words);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sending errors to a file lets the child write any amount while the parent just waits; an
    // unread pipe could fill and block both.
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Actions run in the order added, so the error file is opened before the folder changes.
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t child = 0;
    RunResult result;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // An exit code of 3 gives 3, and death by signal 11 gives 128 + 11 = 139. If the spawn
        // fails, status keeps its initial -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.standardError = readFile(errorPath);
    return result;
}

}  // namespace

RunResult runQuorvel(const std::vector<std::string>& arguments, const std::string& workingFolder) {
    return runBinary(QUORVEL_BINARY, arguments, workingFolder);
}

RunResult runOwnProgram(const std::string& name, const std::vector<std::string>& arguments) {
    return runBinary(std::string(QUORVEL_TEST_TOOLS_DIR) + "/" + name, arguments, "");
}

}  // namespace quorvel::testing
