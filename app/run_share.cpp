#include "app/run_share.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/error_line.h"
#include "recording/recording_code.h"
#include "recording/recording_source.h"
#include "recording/replay_link.h"

namespace quorvel {

int runShare(const CommandLine& commandLine) {
    std::string line;
    try {
        line = recording::replayFragment(
            recording::recordingCode(loadRecordingSource(commandLine.shareSource)));
    } catch (const recording::RecordingError& error) {
        printErrorLine("quorvel: " + error.message);
        return 2;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printErrorLine(std::string("quorvel: cannot write to standard output: ") +
                       std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace quorvel
