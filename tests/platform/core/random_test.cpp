// The App's random numbers are worked out by the engine itself, so that the desktop and the web
// build (another standard library) draw the same numbers from the same seed; and a seed still
// draws what it drew when the desktop's library did the mapping.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/random.h"

namespace gr {
namespace {

#if defined(__GLIBCXX__)
TEST(Random, DrawsWhatTheDesktopLibraryDrewForEverySeedAndRange) {
    struct Case {
        int lo, hi;
    } cases[] = {{0, 11}, {0, 2}, {-5, 5}, {3, 1000000}, {-2147483647, 2147483647}};
    for (uint64_t seed : {1ull, 7ull, 123456789ull}) {
        for (const Case& c : cases) {
            Random ours(seed);
            std::mt19937_64 e(seed);
            std::uniform_int_distribution<int> d(c.lo, c.hi - 1);
            for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.range(c.lo, c.hi), d(e)) << seed;
        }
        Random ours(seed);
        std::mt19937_64 e(seed);
        std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
        for (int i = 0; i < 2000; ++i) {
            const float t = static_cast<float>(d(e)) / static_cast<float>(1u << 24);
            ASSERT_EQ(ours.range(-2.0f, 3.0f), std::clamp(-2.0f + 5.0f * t, -2.0f, 3.0f));
        }
    }
}
#endif

TEST(Random, RangesKeepTheirEnds) {
    Random r(3);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 2), 4);
    EXPECT_EQ(r.below(0), 0u);
    EXPECT_EQ(r.below(1), 0u);
    bool low = false, high = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        low |= v == 0;
        high |= v == 2;
    }
    EXPECT_TRUE(low && high);
}

}  // namespace
}  // namespace gr
