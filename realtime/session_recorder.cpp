#include "realtime/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/output_file.h"
#include "recording/recording.h"
#include "recording/recording_keys.h"
#include "recording/recording_text.h"
#include "services/program_end.h"

namespace quorvel::realtime {

namespace {

// A step's lines, exactly as recordingText writes them after the start of a recording.
std::string stepText(const recording::Step& step) {
    static const std::size_t startLength = recording::recordingText({}).size();
    return recording::recordingText({0, {step}}).substr(startLength);
}

std::string waitLine(long long units) {
    return units > 0 ? stepText({units, ""}) : std::string();
}

}  // namespace

SessionRecorder::SessionRecorder(std::string path, long long startTick, Placing placing)
    : path_(std::move(path)) {
    struct stat existing {};
    const bool there = ::stat(path_.c_str(), &existing) == 0;
    if (placing == Placing::AtBegin && (!there || S_ISREG(existing.st_mode))) {
        // A file the player may not write is refused now, as opening it in place would be,
        // rather than replaced.
        if (there && ::access(path_.c_str(), W_OK) != 0)
            fail(errno);
        // Through a symbolic link the file it names is replaced, and the link stays.
        char resolved[PATH_MAX];
        target_ = there && ::realpath(path_.c_str(), resolved) != nullptr ? resolved : path_;
        temporary_ = target_ + ".new-" + std::to_string(::getpid());
        // One left by a cut-short run of the same number would stop O_EXCL.
        ::unlink(temporary_.c_str());
        descriptor_ = openOutputFile(temporary_, O_EXCL, OutputWaiting::Blocking);
        if (descriptor_ < 0) {
            const int error = errno;
            temporary_.clear();
            // A file the player may write in a folder the player may not write: it is emptied
            // and written in place, but only at begin().
            if (!there)
                fail(error);
            openInPlaceAtBegin_ = true;
        }
    } else {
        descriptor_ = openOutputFile(path_, O_TRUNC, OutputWaiting::Blocking);
        if (descriptor_ < 0)
            fail(errno);
    }
    start_ = recording::recordingText({startTick, {}});
    tailOffset_ = static_cast<off_t>(start_.size());
    if (!openInPlaceAtBegin_)
        writeAt(0, start_);
}

SessionRecorder::~SessionRecorder() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void SessionRecorder::fail(int error) const {
    throw FatalError("record error: cannot write " + path_ + ": " + std::strerror(error));
}

void SessionRecorder::begin() {
    if (openInPlaceAtBegin_) {
        openInPlaceAtBegin_ = false;
        descriptor_ = openOutputFile(path_, O_TRUNC, OutputWaiting::Blocking);
        if (descriptor_ < 0)
            fail(errno);
        writeAt(0, start_);
        return;
    }
    if (temporary_.empty())
        return;
    // The new file is a whole recording already, so the path holds one at every moment.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(errno);
    temporary_.clear();
}

// Everything before the offset is whole steps. A write that fails part way (a disk that fills)
// would leave a line cut short, which a reader takes for another line (a key cut to "key L" is
// the key L): the file is cut back to the offset, so it ends at the last whole step.
void SessionRecorder::writeAt(off_t offset, std::string_view text) {
    const off_t whole = offset;
    while (!text.empty()) {
        const ssize_t written = ::pwrite(descriptor_, text.data(), text.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            while (::ftruncate(descriptor_, whole) != 0 && errno == EINTR) {
            }
            fail(error);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

// Every rewrite of the tail is at least as long as the one before (waits only grow, and a key
// line follows the wait it ends), so the file never needs shortening and is whole throughout.
void SessionRecorder::commitWait(long long units) {
    const std::string line = waitLine(units);
    writeAt(tailOffset_, line);
    tailOffset_ += static_cast<off_t>(line.size());
}

void SessionRecorder::timePassed(long long units) {
    if (units <= 0)
        return;
    // Poll steps are never split, since the replay takes a wait in whole steps; only a long
    // blocking read can exceed a single step's wait, and it takes any number of waits at once.
    if (pendingUnits_ + units > recording::LongestStepUnits) {
        if (pendingUnits_ > 0)
            commitWait(pendingUnits_);
        pendingUnits_ = 0;
        while (units > recording::LongestStepUnits) {
            commitWait(recording::LongestStepUnits);
            units -= recording::LongestStepUnits;
        }
    }
    pendingUnits_ += units;
    writeAt(tailOffset_, waitLine(pendingUnits_));
}

void SessionRecorder::keyTaken(const std::string& key) {
    if (!recording::keyName(key))
        return;  // the desktop keyboard gives no key that a recording cannot hold
    const std::string lines = stepText({pendingUnits_, key});
    writeAt(tailOffset_, lines);
    tailOffset_ += static_cast<off_t>(lines.size());
    pendingUnits_ = 0;
}

}  // namespace quorvel::realtime
