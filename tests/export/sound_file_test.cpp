#include "backends/export/sound_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/export/decoded_export.h"
#include "tests/support/test_machine.h"

namespace quorvel::exports {
namespace {

long long sizeOf(int descriptor) {
    struct stat status {};
    fstat(descriptor, &status);
    return status.st_size;
}

// The sound is written while the run goes, a second behind its latest tone, so a long replay
// needs no more memory than a short one; what is written then is what one writing at the end
// would hold.
TEST(SoundFile, IsWrittenWhileTheRunGoes) {
    testing::TemporaryFolder folder;
    const std::string path = folder.file("run.wav");
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    {
        SoundFile sound(descriptor, path, SoundFormat::Wav, 100);
        for (int second = 0; second < 10; ++second)
            sound.add(PlayedTone{second + 0.25, 440, 0.02});
        // Tones up to 9.25 s: the tenths before 8.2 s are written.
        EXPECT_GE(sizeOf(descriptor), 82LL * SoundSampleRate / 10 * 2);
        EXPECT_LT(sizeOf(descriptor), 93LL * SoundSampleRate / 10 * 2);
        sound.finish(10);
    }
    close(descriptor);
    const testing::Sound written = testing::readWav(path);
    EXPECT_EQ(written.samples.size(), 101u * SoundSampleRate / 10);
    for (int second = 0; second < 10; ++second) {
        SCOPED_TRACE(second);
        const auto at = [&](double seconds) {
            return written.samples[static_cast<std::size_t>(seconds * SoundSampleRate)];
        };
        EXPECT_EQ(at(second + 0.2), 0);
        EXPECT_NE(at(second + 0.26), 0);
        EXPECT_EQ(at(second + 0.3), 0);
    }
}

}  // namespace
}  // namespace quorvel::exports
