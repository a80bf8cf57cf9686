#include "platform/desktop/sound_driver_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace quorvel::desktop {
namespace {

// A folder laid out like /proc: one folder per process, named by its number, with its name in
// "comm" as the kernel writes it.
void addProcess(const std::string& processes, const std::string& number, const std::string& name) {
    const std::string folder = processes + "/" + number;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/comm") << name << "\n";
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

TEST(SoundDriverChoice, AnotherUsersServerOrNoProcessListChangesNothing) {
    testing::TemporaryFolder processes;
    addProcess(processes.path, "4242", "pipewire-pulse");
    EXPECT_EQ(preferredSoundDriver(processes.path, getuid() + 1), "");
    EXPECT_EQ(preferredSoundDriver(processes.path + "/missing", getuid()), "");
}

}  // namespace
}  // namespace quorvel::desktop
