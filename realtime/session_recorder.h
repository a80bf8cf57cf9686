#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

#include "realtime/key_log.h"

namespace quorvel::realtime {

// Writes a desktop session as a recording file (see recordingText): its start time, every key
// with the time that passed before it, and the time after the last key. The file is a whole
// recording at every moment, so a session cut short by a signal or a crash still replays, and one
// whose disk fills ends at its last whole step. Only
// logical time is recorded (see ProgramTimeline), so the replay sees the same clock readings.
class SessionRecorder final : public KeyLog {
  public:
    // Where the recording is made until begin().
    enum class Placing {
        // In place at once: an existing file is emptied now.
        AtOnce,
        // In a new file beside it, which begin() puts in its place: a session that never starts
        // leaves an existing file as it was. A file at the path that is not a regular one (a
        // device, a FIFO) is opened in place at once, since there is nothing in it to keep; one
        // in a folder that takes no new file is opened in place by begin().
        AtBegin,
    };

    // Opens the file (or the one beside it) and writes the recording's start; throws FatalError
    // when it cannot be written.
    SessionRecorder(std::string path, long long startTick, Placing placing = Placing::AtOnce);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Logical time passed in a keyboard read (units of ProgramTimeline).
    void timePassed(long long units) override;
    void keyTaken(const std::string& key) override;

    // The session has started: the recording takes the place of whatever was at the path.
    // Throws FatalError when it cannot.
    void begin();

  private:
    void commitWait(long long units);
    void writeAt(off_t offset, std::string_view text);

    [[noreturn]] void fail(int error) const;

    std::string path_;
    std::string target_;     // the file the recording replaces at begin()
    std::string temporary_;  // where the recording is until begin(); empty once in place
    // The folder takes no new file: the recording is opened in place at begin(), and starts
    // with start_.
    bool openInPlaceAtBegin_ = false;
    std::string start_;
    int descriptor_ = -1;
    off_t tailOffset_ = 0;
    long long pendingUnits_ = 0;
};

}  // namespace quorvel::realtime
