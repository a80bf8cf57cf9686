#pragma once

#include <string>

namespace quorvel {

// Keys arrive as strings: one character, or NUL followed by the scan code for an extended key.
class Keyboard {
  public:
    virtual ~Keyboard() = default;

    // Exactly one character. An extended key takes two calls: NUL, then its held-back scan code.
    virtual std::string waitKey() = 0;
    // Never waits: "" when no key is queued, otherwise the whole next key (both characters of an
    // extended key). It neither sees nor clears a scan code held back by waitKey.
    virtual std::string pollKey() = 0;
};

}  // namespace quorvel
