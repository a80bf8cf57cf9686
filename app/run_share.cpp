/*
 * Turns a recording into one line of text on standard output. Status 2 means the recording could
 * not be loaded or encoded, 1 that the output could not be written.
 */
#include "app/run_share.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/error_line.h"
#include "recording/recording_code.h"
#include "recording/recording_source.h"
#include "recording/replay_link.h"
#include "services/excerpt.h"

namespace quorvel {

int runShare(const CommandLine& commandLine) {
    std::string line;
    try {
        const recording::Recording recording = loadRecordingSource(commandLine.shareSource);
        // Only failures while encoding get the source's name put in front; those from loading
        // reach the outer handler as they are.
        try {
            line = recording::replayFragment(recording::shareableCode(recording));
        } catch (const recording::RecordingError& error) {
            throw recording::RecordingError{excerpt(commandLine.shareSource) + ": " +
                                            error.message};
        }
    } catch (const recording::RecordingError& error) {
        printErrorLine("quorvel: " + error.message);
        return 2;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush; ferror also catches an
    // earlier failed write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printErrorLine(std::string("quorvel: cannot write to standard output: ") +
                       std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace quorvel
