#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>

#include "platform/realtime/key_log.h"

namespace quorvel::realtime {

// Writes a desktop session as a headless script: its start time, every key with the time that
// passed before it, and a shot of the screen at the end. The file is a whole script at every
// moment, ending in the shot, so a session cut short by a signal or a crash still replays.
// Only logical time is recorded (see ProgramTimeline), so the replay sees the same clock readings.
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

    // Opens the file (or the one beside it) and writes the script's start; throws FatalError
    // when it cannot be written.
    SessionRecorder(std::string path, long long startTick, Placing placing = Placing::AtOnce);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Logical time passed in a keyboard read (units of ProgramTimeline).
    void timePassed(long long units) override;
    void keyTaken(const std::string& key) override;
    // The program ended by itself right after its last read, so the replay never reads again:
    // the shot moves in front of the last key, where the replay still takes it.
    void finishAtOwnEnd();

    // The session has started: the recording takes the place of whatever was at the path.
    // Throws FatalError when it cannot.
    void begin();

    const std::string& shotPath() const { return shotPath_; }

    // The script's name for a key string ("ESC", "LEFT", "ALT+X", "q", ...).
    static std::optional<std::string> scriptName(std::string_view key);
    // Where the replay's final shot goes: the script's path with ".png" added, when a script line
    // can hold it.
    static std::string shotPathFor(const std::string& recordPath);

  private:
    void commitWait(long long units);
    void writeTail();
    void writeAt(off_t offset, std::string_view text);

    [[noreturn]] void fail(int error) const;

    std::string path_;
    std::string target_;     // the file the recording replaces at begin()
    std::string temporary_;  // where the recording is until begin(); empty once in place
    // The folder takes no new file: the recording is opened in place at begin(), and starts
    // with start_.
    bool openInPlaceAtBegin_ = false;
    std::string start_;
    std::string shotPath_;
    std::string shotLine_;
    int descriptor_ = -1;
    off_t tailOffset_ = 0;
    off_t lastKeyOffset_ = -1;
    std::string lastKeyLine_;
    long long pendingUnits_ = 0;
};

}  // namespace quorvel::realtime
