#include "game/pick_digit.h"

#include <cmath>

#include "services/random.h"

namespace quorvel {

int pickDigit(Random& random) {
    for (;;) {
        // The product is formed in double, where it is exact, so a draw just below 1 gives
        // 10.99... and never rounds up to 11. A draw of 10 is redrawn; so is anything outside
        // 0 to 9 that a generator breaking its promise might give.
        const double scaled = std::floor(static_cast<double>(random.nextRandom()) * 11.0);
        if (scaled >= 0.0 && scaled <= 9.0)
            return static_cast<int>(scaled);
    }
}

}  // namespace quorvel
