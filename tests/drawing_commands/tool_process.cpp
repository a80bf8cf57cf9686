/*
 * Starts a drawing command as a child process and gathers its exit status and output, and prepares
 * the page file such a command can paint on.
 */
#include "tests/drawing_commands/tool_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace quorvel::testing {

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::optional<std::string>& pagePath) {
    TemporaryFolder folder;
    const std::string out = folder.file("stdout");
    const std::string err = folder.file("stderr");

    std::vector<std::string> argumentText{program};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = nullTerminated(argumentText);
    // The environment holds a pointer into this string, so it must live until the spawn. Without a
    // page path it is never added, which leaves the variable unset, not empty.
    std::string page = "QUORVEL_PAGE=" + pagePath.value_or("");
    std::vector<char*> environment;
    if (pagePath)
        environment.push_back(page.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files take any amount of output, so the parent can wait for the exit first and read
    // afterwards.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    // A command that could not be started reports the default status of -1.
    if (error != 0)
        return run;
    int status = 0;
    waitpid(child, &status, 0);
    // Exit codes run from 0 to 255, so -1 can't be mistaken for one; it marks an end by signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standardOutput = readFile(out);
    run.standardError = readFile(err);
    return run;
}

PageFixture::PageFixture(int foreground, int background) : path_(folder_.file("page")) {
    original_.resize(static_cast<std::size_t>(PageWidth) * PageHeight);
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            int colour = (x + 3 * y) % 16;
            // Steps of 5 modulo 16 do not repeat a colour until all 16 are used, so at most two
            // steps are needed: with 14 and 3 excluded, 14 becomes 3 and then 8.
            while (colour == foreground || colour == background)
                colour = (colour + 5) % 16;
            original_[static_cast<std::size_t>(y) * PageWidth + x] =
                static_cast<std::uint8_t>(colour);
        }
    }
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // constructor returns.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(original_.data()),
               static_cast<std::streamsize>(original_.size()));
}

std::vector<std::uint8_t> PageFixture::read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quorvel::testing
