#include "platform/realtime/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/decimal_printing.h"
#include "platform/key_codes.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/realtime/program_timeline.h"

namespace quorvel::realtime {

namespace {

constexpr long long UnitsPerTick = ProgramTimeline::UnitsPerTick;
// A script's wait may not exceed a day; longer idle spells are written as several waits.
constexpr long long LongestWaitUnits = static_cast<long long>(86000.0 / TickSeconds) * UnitsPerTick;

std::string waitLine(long long units) {
    // Nine decimals bring the replay back to the same millionth of a tick.
    return "wait " + fixedText(static_cast<double>(units) / UnitsPerTick * TickSeconds, 9) + "\n";
}

bool fitsOnScriptLine(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) > '~')
            return false;
    }
    return !text.empty();
}

}  // namespace

std::optional<std::string> SessionRecorder::scriptName(std::string_view key) {
    if (key.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(key[0]);
        switch (c) {
            case keys::Escape:
                return "ESC";
            case keys::Enter:
                return "ENTER";
            case keys::Tab:
                return "TAB";
            case keys::Backspace:
                return "BACKSPACE";
            case ' ':
                return "SPACE";
            default:
                break;
        }
        if (c > ' ' && c <= '~')
            return std::string(key);
        if (c >= 1 && c <= 26)
            return "CTRL+" + std::string(1, static_cast<char>('A' + c - 1));
        return std::nullopt;
    }
    if (key.size() != 2 || key[0] != '\0')
        return std::nullopt;
    static const std::array<std::string_view, 10> Named{"LEFT", "RIGHT", "UP",   "DOWN", "HOME",
                                                        "END",  "PGUP",  "PGDN", "INS",  "DEL"};
    std::vector<std::string> candidates(Named.begin(), Named.end());
    for (int n = 1; n <= 10; ++n)
        candidates.push_back("F" + std::to_string(n));
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        candidates.push_back(std::string("ALT+") + c);
    for (const std::string& name : candidates) {
        if (keys::keyFromName(name) == key)
            return name;
    }
    return std::nullopt;
}

std::string SessionRecorder::shotPathFor(const std::string& recordPath) {
    std::string path = recordPath + ".png";
    return fitsOnScriptLine(path) ? path : "quorvel-record.png";
}

SessionRecorder::SessionRecorder(std::string path, long long startTick, Placing placing)
    : path_(std::move(path)), shotPath_(shotPathFor(path_)), shotLine_("shot " + shotPath_ + "\n") {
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
    // The middle of the starting tick, so that the replay's start rounds down to the same tick.
    const std::string header =
        "# A recorded Quorvel session. Replay it with: quorvel --headless --script FILE\n"
        "start-time " +
        fixedText((static_cast<double>(startTick) + 0.5) * TickSeconds, 6) + "\n";
    start_ = header + shotLine_;
    tailOffset_ = static_cast<off_t>(header.size());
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
    // The new file is a whole script already, so the path holds one at every moment.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(errno);
    temporary_.clear();
}

void SessionRecorder::writeAt(off_t offset, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::pwrite(descriptor_, text.data(), text.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        text.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

// Every rewrite of the tail is at least as long as the one before (waits only grow, and a key
// line follows the wait it ends), so the file never needs shortening and is whole throughout.
void SessionRecorder::writeTail() {
    writeAt(tailOffset_, (pendingUnits_ > 0 ? waitLine(pendingUnits_) : std::string()) + shotLine_);
}

void SessionRecorder::commitWait(long long units) {
    const std::string line = waitLine(units);
    writeAt(tailOffset_, line + shotLine_);
    tailOffset_ += static_cast<off_t>(line.size());
}

void SessionRecorder::timePassed(long long units) {
    if (units <= 0)
        return;
    // Poll steps are never split, since the replay takes a wait in whole steps; only a long
    // blocking read can exceed a single wait, and it takes any number of waits at once.
    if (pendingUnits_ + units > LongestWaitUnits) {
        if (pendingUnits_ > 0)
            commitWait(pendingUnits_);
        pendingUnits_ = 0;
        while (units > LongestWaitUnits) {
            commitWait(LongestWaitUnits);
            units -= LongestWaitUnits;
        }
    }
    pendingUnits_ += units;
    writeTail();
}

void SessionRecorder::keyTaken(const std::string& key) {
    const std::optional<std::string> name = scriptName(key);
    if (!name)
        return;  // the desktop keyboard gives no key that a script cannot name
    const std::string wait = pendingUnits_ > 0 ? waitLine(pendingUnits_) : std::string();
    const std::string keyLine = "key " + *name + "\n";
    writeAt(tailOffset_, wait + keyLine + shotLine_);
    lastKeyOffset_ = tailOffset_ + static_cast<off_t>(wait.size());
    lastKeyLine_ = keyLine;
    tailOffset_ = lastKeyOffset_ + static_cast<off_t>(keyLine.size());
    pendingUnits_ = 0;
}

void SessionRecorder::finishAtOwnEnd() {
    if (lastKeyOffset_ < 0 || pendingUnits_ > 0)
        return;
    writeAt(lastKeyOffset_, shotLine_ + lastKeyLine_);
}

}  // namespace quorvel::realtime
