#include "platform/mt_random.h"

#include <bit>
#include <cstdint>

namespace quorvel {

void MtRandom::seedRandom(float seed) {
    // Every bit of the seed counts, so readings one tick apart give unrelated sequences.
    engine_.seed(std::bit_cast<std::uint32_t>(seed));
}

float MtRandom::nextRandom() {
    // 24 random bits fill the float's mantissa exactly: the largest result is 1 - 2^-24, never 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

}  // namespace quorvel
