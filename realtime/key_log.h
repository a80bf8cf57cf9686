#pragma once

#include <string>

namespace quorvel::realtime {

// What the keyboard over real time tells a session log: the time that passed in each read and
// each key taken. The log is reached only through this, so a program that never records (the
// page) links none of the recorder.
class KeyLog {
  public:
    virtual ~KeyLog() = default;

    // Logical time passed in a keyboard read (units of ProgramTimeline).
    virtual void timePassed(long long units) = 0;
    virtual void keyTaken(const std::string& key) = 0;
};

}  // namespace quorvel::realtime
