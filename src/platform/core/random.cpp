#include "platform/core/random.h"

#include <algorithm>

namespace gr {

// The standard libraries map a generator's numbers onto a range each in their own way, so the
// range is worked out here, the same in every build: Lemire's multiply-and-reject method on the
// generator's 64 bits ("Fast Random Integer Generation in an Interval", 2019), which is also what
// GCC's library does for a 64-bit generator, so a seed gives the numbers it always gave.
namespace {
// The high and low 64 bits of a * b.
void multiply(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const uint64_t al = a & 0xffffffffu, ah = a >> 32, bl = b & 0xffffffffu, bh = b >> 32;
    const uint64_t p0 = al * bl, p1 = al * bh, p2 = ah * bl, p3 = ah * bh;
    const uint64_t mid = (p0 >> 32) + (p1 & 0xffffffffu) + (p2 & 0xffffffffu);
    lo = (mid << 32) | (p0 & 0xffffffffu);
    hi = p3 + (p1 >> 32) + (p2 >> 32) + (mid >> 32);
}
}  // namespace

uint64_t Random::below(uint64_t n) {
    if (n <= 1) return 0;
    uint64_t hi = 0, lo = 0;
    multiply(engine_(), n, hi, lo);
    if (lo < n) {
        const uint64_t threshold = (0 - n) % n;
        while (lo < threshold) multiply(engine_(), n, hi, lo);
    }
    return hi;
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits over [0, 2^24] inclusive so that both ends can come out.
    const auto bits = static_cast<uint32_t>(below((1u << 24) + 1));
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return std::clamp(lo + (hi - lo) * t, lo, hi);
}

int Random::range(int lo, int hi) {
    if (hi <= lo + 1) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(below(span)));
}

}  // namespace gr
