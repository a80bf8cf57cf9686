#include "machine/mt_random.h"

#include <cstdint>
#include <cstring>

namespace quorvel {

void MtRandom::seedRandom(float seed) {
    // Every bit of the seed counts, so readings one tick apart give unrelated sequences.
    // (memcpy rather than std::bit_cast, which not every standard library has yet.)
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    engine_.seed(bits);
}

float MtRandom::nextRandom() {
    // 24 random bits fill the float's mantissa exactly: the largest result is 1 - 2^-24, never 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

}  // namespace quorvel
