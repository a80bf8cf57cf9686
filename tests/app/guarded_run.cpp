/*
 * Starts a program in a child process with its output, folder, environment, memory and time
 * bounded, and hands back its status and standard error. quorvelRun fills in a plain run,
 * runUnderXvfb wraps a script in a virtual display, and both end in runGuarded. Only a timeout
 * kills the process group: after a normal end, leftover processes keep running, so a test can look
 * for them with processIsRunning.
 */
#include "tests/app/guarded_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/support/test_machine.h"

extern char** environ;

namespace quorvel::testing {

GuardedResult runGuarded(const GuardedRun& run) {
    TemporaryFolder scratch;
    const std::string errorPath = scratch.file("stderr.txt");
    std::vector<std::string> words{run.program.empty() ? quorvelBinary() : run.program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv = testing::nullTerminated(words);

    GuardedResult result;
    const pid_t child = fork();
    if (child == 0) {
        // In its own process group, so a timeout ends whatever it started as well.
        setpgid(0, 0);
        // Opened before chdir, so a relative standardOutput is resolved in the test's own folder,
        // not in workingFolder.
        const int out = open(run.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || error < 0 || dup2(out, 1) < 0 || dup2(error, 2) < 0)
            _exit(126);
        if (!run.workingFolder.empty() && chdir(run.workingFolder.c_str()) != 0)
            _exit(126);
        for (const std::string& name : run.unset)
            unsetenv(name.c_str());
        if (run.path)
            setenv("PATH", run.path->c_str(), 1);
        if (run.addressSpace) {
            const rlimit limit{*run.addressSpace, *run.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        // No search along PATH happens here, so run.path affects only what the program itself
        // looks up. If execv returns it has failed, and _exit keeps the child from running on into
        // the test's code.
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0)
        return result;
    // Set by the parent as well as by the child: whichever comes first, the group exists before
    // the kill below can name it.
    setpgid(child, child);
    const auto deadline = std::chrono::steady_clock::now() + run.timeLimit;
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A run killed at the deadline ends by SIGKILL, 9, and so reports 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.standardError = readFile(errorPath);
    return result;
}

GuardedRun quorvelRun(std::vector<std::string> arguments, std::string workingFolder) {
    GuardedRun run;
    run.arguments = std::move(arguments);
    run.workingFolder = std::move(workingFolder);
    return run;
}

bool windowToolsPresent() {
    return std::system(
               "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

GuardedResult runUnderXvfb(const std::string& script, const std::string& folder,
                           std::chrono::milliseconds timeLimit) {
    // Each test starts its search for a free display number in a place of its own, so that
    // tests run side by side do not race for the same one.
    static int calls = 0;
    // Ten numbers per process: pid 1234 gives 4100 + 34 * 10 = 4440, so its calls cycle through
    // 4440 to 4449.
    const int firstServer = 4100 + static_cast<int>(getpid() % 400) * 10 + calls++ % 10;
    GuardedRun run =
        quorvelRun({"-a", "-n", std::to_string(firstServer), "-s", "-screen 0 1280x1024x24", "env",
                    "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=exitcode=0", "sh", script},
                   folder);
    run.program = "/usr/bin/xvfb-run";
    run.timeLimit = timeLimit;
    return runGuarded(run);
}

bool processIsRunning(int pid) {
    // Zero and negative ids would address process groups. Signal 0 sends nothing and only asks
    // whether the process can be signalled.
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    // A zombie whose parent has not reaped it yet has ended all the same.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // The loop leaves the third word in field, which is the state in a line such as "123 (sleep)
    // Z".
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return field != "Z";
}

}  // namespace quorvel::testing
