#pragma once

#include <optional>

namespace quorvel::realtime {

// What a backend does for the YieldPoint, and only there: take the window's or the page's
// events, show the shown page, and sleep. Keys that come join the KeyQueue; a request to end the
// program (a closed window, Ctrl+C, Ctrl+Break) throws ProgramEnd from inside these calls.
class Host {
  public:
    virtual ~Host() = default;

    // Handles every event already waiting, without blocking.
    virtual void takeEvents() = 0;
    // Shows the shown page if it changed since it was last shown. A display that shows at most
    // one picture a refresh may put it off: it then returns the nanoseconds until it can be
    // shown. With atOnce it is shown now, however recent the last picture.
    virtual std::optional<long long> present(bool atOnce) = 0;
    // Whether present() has something to show: the shown page changed since it was last shown,
    // or the window needs it again. A wait with nothing to show may be put off; a host that cannot
    // tell says yes, and every wait is waited.
    virtual bool pictureWaiting() const { return true; }
    // Blocks until an event comes or the nanoseconds pass (none: until an event), then handles
    // what came.
    virtual void sleep(std::optional<long long> nanoseconds) = 0;
};

}  // namespace quorvel::realtime
