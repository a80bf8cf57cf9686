#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "backends/headless/virtual_timeline.h"
#include "script/script.h"
#include "services/key_source.h"

namespace quorvel {
class PageScreen;
}

namespace quorvel::headless {

// The keyboard queue of the headless backend, filled from the script. Script commands run only
// when the game reads an empty queue, so a shot shows exactly what was drawn before that read.
// A wait passes at once under a blocking read; under polling each empty poll lets one clock tick
// pass. An exhausted script ends the program as Ctrl+Break does.
class ScriptKeySource final : public KeySource {
  public:
    ScriptKeySource(scripts::Script script, VirtualTimeline& timeline, const PageScreen& screen);

    std::optional<std::string> takeKey(KeyWait wait) override;

  private:
    void runNextCommand();

    scripts::Script script_;
    std::size_t next_ = 0;
    // The keys of the key line being typed that the game has not read yet. Only an empty queue
    // lets the next command run, so the queue never holds more than one line's keys, and those
    // stay in the script for the whole run.
    std::string_view queue_;
    long long waitRemaining_ = 0;
    VirtualTimeline& timeline_;
    const PageScreen& screen_;
};

}  // namespace quorvel::headless
