#include "platform/core/random.h"

#include <algorithm>

namespace gr {

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits over [0, 2^24] inclusive so that both ends can come out.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    const float t = static_cast<float>(d(engine_)) / static_cast<float>(1u << 24);
    return std::clamp(lo + (hi - lo) * t, lo, hi);
}

int Random::range(int lo, int hi) {
    if (hi <= lo + 1) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine_);
}

}  // namespace gr
