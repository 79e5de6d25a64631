#include "platform/render/cpu_scaled_cache.h"

namespace gr {

namespace {
constexpr int kMaxSide = 2048;
// A copy larger than this (a backdrop at the window's size) would hold the picture a second
// time over: it is sampled where drawn instead, which gives the same bytes.
constexpr long long kMaxPixels = 512 * 512;
}  // namespace

const raster::Level* CpuScaledCache::get(const raster::Picture& p, float u0, float u1, float v0,
                                         float v1, int w, int h) {
    if (p.empty() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (static_cast<long long>(w) * h > kMaxPixels) return nullptr;
    bool made = false;
    auto& e = lru_.touch(Key{&p, u0, u1, v0, v1, w, h}, made);
    if (made) {
        e.value = raster::resample(p, u0, u1, v0, v1, w, h);
        lru_.resize(e, e.value.px.size() * sizeof(uint32_t));
    }
    return &e.value;
}

}  // namespace gr
