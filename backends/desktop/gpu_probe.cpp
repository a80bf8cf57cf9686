#include "backends/desktop/gpu_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace quorvel::desktop {

namespace {

// Long enough for a cold driver load from a slow disk; a probe that takes longer is given up and
// the window is drawn on the processor, which always works.
constexpr int AnswerTimeoutMilliseconds = 5000;

constexpr char GpuAnswer = 'g';
constexpr char ProcessorAnswer = 'p';

// What the child process does: answers whether an accelerated renderer draws on a GPU.
[[noreturn]] void answerInChild(int answer) {
    // The child's driver and SDL messages are not the player's concern.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    char verdict = ProcessorAnswer;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
                SDL_RendererInfo info{};
                if (SDL_GetRendererInfo(renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) == 0 && !rasterisesOnProcessor(renderer))
                    verdict = GpuAnswer;
            }
        }
    }
    while (write(answer, &verdict, 1) < 0 && errno == EINTR) {
    }
    // No clean-up: the process ends here, and SDL's would only take time.
    _exit(0);
}

}  // namespace

bool gpuDevicePresent() {
    if (access("/dev/nvidiactl", F_OK) == 0)
        return true;
    DIR* folder = opendir("/dev/dri");
    if (folder == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        if (std::string_view(entry->d_name).starts_with("renderD")) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

bool rasterisesOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0 ||
        SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (name == nullptr)
        return false;
    const std::string_view description(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (description.find(software) != std::string_view::npos)
            return true;
    }
    return false;
}

GpuProbe::GpuProbe() {
    if (!gpuDevicePresent())
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    // This process has no other thread yet, so the child may go on running ordinary code.
    child_ = fork();
    if (child_ == 0) {
        close(ends[0]);
        answerInChild(ends[1]);
    }
    close(ends[1]);
    if (child_ < 0) {
        close(ends[0]);
        return;
    }
    answer_ = ends[0];
}

GpuProbe::~GpuProbe() {
    finish();
}

bool GpuProbe::gpuRenderer() {
    if (answer_ < 0) {
        finish();
        return gpu_;
    }
    pollfd ready{answer_, POLLIN, 0};
    int polled = 0;
    while ((polled = poll(&ready, 1, AnswerTimeoutMilliseconds)) < 0 && errno == EINTR) {
    }
    char verdict = ProcessorAnswer;
    if (polled > 0 && read(answer_, &verdict, 1) == 1)
        gpu_ = verdict == GpuAnswer;
    finish();
    return gpu_;
}

void GpuProbe::finish() {
    if (answer_ >= 0) {
        close(answer_);
        answer_ = -1;
    }
    if (child_ > 0) {
        // A child that has answered is on its way out; one that has not is given up.
        kill(child_, SIGKILL);
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
}

}  // namespace quorvel::desktop
