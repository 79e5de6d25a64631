#include "platform/render/cpu_scaled_cache.h"

namespace gr {

namespace {
constexpr int kMaxSide = 2048;
}  // namespace

const raster::Level* CpuScaledCache::get(const raster::Picture& p, float u0, float u1, float v0,
                                         float v1, int w, int h) {
    if (p.empty() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    const Key k{&p, u0, u1, v0, v1, w, h};
    auto it = entries_.find(k);
    if (it == entries_.end()) {
        lru_.push_front(k);
        Entry e;
        e.level = raster::resample(p, u0, u1, v0, v1, w, h);
        e.bytes = e.level.px.size() * sizeof(uint32_t);
        e.lru = lru_.begin();
        bytes_ += e.bytes;
        it = entries_.emplace(k, std::move(e)).first;
    } else {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
    }
    it->second.last_frame = frame_;
    return &it->second.level;
}

void CpuScaledCache::end_frame() {
    while (!lru_.empty() && bytes_ > max_bytes_) {
        auto it = entries_.find(lru_.back());
        if (it->second.last_frame == frame_) break;
        bytes_ -= it->second.bytes;
        entries_.erase(it);
        lru_.pop_back();
    }
    ++frame_;
}

}  // namespace gr
