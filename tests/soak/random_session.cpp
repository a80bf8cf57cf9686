#include "tests/soak/random_session.h"

#include <array>
#include <random>
#include <string_view>

namespace quorvel::testing {

namespace {

// Keys a player might press anywhere, weighted towards play: steering, pausing and the menu
// digits that start a game or open the other screens.
constexpr std::array<std::string_view, 24> Keys{
    "LEFT", "LEFT", "LEFT", "RIGHT", "RIGHT", "RIGHT", "K", "M", "k", "m",  "ESC", "ESC",
    "1",    "1",    "1",    "2",     "3",     "4",     "6", "P", "x", "UP", "F1",  "ALT+n",
};

}  // namespace

RandomSession makeRandomSession(std::uint32_t seed) {
    std::mt19937 generator(seed);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(generator); };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };

    RandomSession session;
    session.startSeconds = chance(0.25)
                               ? 86400.0 - std::uniform_real_distribution<double>(0, 120)(generator)
                               : std::uniform_real_distribution<double>(0, 86400)(generator);
    session.script = "key x\nkey 1\n";
    const int lines = 20 + below(60);
    for (int line = 0; line < lines; ++line) {
        if (chance(0.35)) {
            session.script += "wait " + std::to_string(below(400) / 10.0) + "\n";
        } else if (chance(0.02)) {
            session.script += "key 5\n";  // leaves the program; the rest is never read
        } else {
            session.script += "key";
            for (int count = 1 + below(4); count > 0; --count) {
                session.script += " ";
                session.script += Keys[static_cast<std::size_t>(below(Keys.size()))];
            }
            session.script += "\n";
        }
    }
    // Long enough for a game left alone to fill its spawn column.
    if (chance(0.3))
        session.script += "wait 3600\nkey ESC\n";
    return session;
}

}  // namespace quorvel::testing
