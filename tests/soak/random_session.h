#pragma once

#include <cstdint>
#include <string>

namespace quorvel::testing {

// A made-up session of a restless player: the title key, then a random mix of menu choices,
// steering, pauses, quits and waits of virtual time long enough for blocks to fall.
struct RandomSession {
    double startSeconds = 0;
    std::string script;
};

// The same seed always gives the same session; about a quarter start in the last two minutes
// before midnight, so play runs across it.
RandomSession makeRandomSession(std::uint32_t seed);

}  // namespace quorvel::testing
