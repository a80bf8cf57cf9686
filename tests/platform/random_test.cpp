/*
 * Checks that MtRandom repeats its sequence for an equal seed, spreads its values evenly from 0 to
 * below 1, and starts differently for a slightly later seed.
 */
#include <gtest/gtest.h>

#include <array>

#include "machine/mt_random.h"

namespace quorvel {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndValuesStayBelowOne) {
    MtRandom first, second;
    first.seedRandom(43200.0f);
    second.seedRandom(43200.0f);
    std::array<int, 11> buckets{};
    for (int i = 0; i < 100000; ++i) {
        float value = first.nextRandom();
        ASSERT_EQ(value, second.nextRandom());
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        // The asserts above keep this index within 0 to 10; a value of 1 would give 11.
        ++buckets[static_cast<int>(value * 11)];
    }
    for (int count : buckets)
        EXPECT_NEAR(count, 100000 / 11, 600);
}

TEST(RandomTest, SeedsOneTickApartGiveDifferentSequences) {
    MtRandom first, second;
    first.seedRandom(43200.0f);
    second.seedRandom(43200.0549f);
    EXPECT_NE(first.nextRandom(), second.nextRandom());
}

}  // namespace
}  // namespace quorvel
