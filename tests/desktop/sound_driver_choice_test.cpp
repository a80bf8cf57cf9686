#include "backends/desktop/sound_driver_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

// A folder laid out like /proc: one folder per process, named by its number, with its name and
// state in "stat" as the kernel writes them.
void addProcess(const std::string& processes, const std::string& number, const std::string& name,
                char state = 'S') {
    const std::string folder = processes + "/" + number;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/stat")
        << number << " (" << name << ") " << state << " 1 1 1 0 -1 4194560 100 0 0 0 0 0\n";
}

TEST(SoundDriverChoice, PipeWireOnlyWhereItsPulseAudioServiceIsTheServer) {
    const struct {
        std::vector<std::string> running;
        std::string driver;
    } cases[] = {
        {{"systemd", "pipewire", "wireplumber", "pipewire-pulse", "gnome-shell"}, "pipewire"},
        {{"systemd", "pipewire", "wireplumber", "pulseaudio"}, ""},
        {{"pipewire-pulse", "pulseaudio"}, ""},
        {{"pipewire", "wireplumber"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        testing::TemporaryFolder processes;
        int number = 100;
        for (const std::string& name : c.running)
            addProcess(processes.path, std::to_string(number++), name);
        // Entries that are not processes are passed over.
        addProcess(processes.path, "self", "pipewire-pulse");
        EXPECT_EQ(preferredSoundDriver(processes.path, getuid()), c.driver) << c.running.size();
    }
}

// A PulseAudio server that has ended but not been reaped serves nothing.
TEST(SoundDriverChoice, AnEndedProcessDoesNotCount) {
    testing::TemporaryFolder processes;
    addProcess(processes.path, "4242", "pipewire-pulse");
    addProcess(processes.path, "4243", "pulseaudio", 'Z');
    EXPECT_EQ(preferredSoundDriver(processes.path, getuid()), "pipewire");
    addProcess(processes.path, "4244", "pulseaudio");
    EXPECT_EQ(preferredSoundDriver(processes.path, getuid()), "");
}

// Names may hold blanks and parentheses; the kernel's last ')' ends them.
TEST(SoundDriverChoice, ANameIsReadToItsLastParenthesis) {
    testing::TemporaryFolder processes;
    addProcess(processes.path, "10", "pipewire-pulse");
    addProcess(processes.path, "11", "x) pulseaudio (y");
    EXPECT_EQ(preferredSoundDriver(processes.path, getuid()), "pipewire");
}

TEST(SoundDriverChoice, AnotherUsersServerOrNoProcessListChangesNothing) {
    testing::TemporaryFolder processes;
    addProcess(processes.path, "4242", "pipewire-pulse");
    EXPECT_EQ(preferredSoundDriver(processes.path, getuid() + 1), "");
    EXPECT_EQ(preferredSoundDriver(processes.path + "/missing", getuid()), "");
}

}  // namespace
}  // namespace quorvel::desktop
