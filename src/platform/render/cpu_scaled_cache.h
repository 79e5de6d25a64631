#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

#include "platform/render/soft_raster.h"

namespace gr {

// Pictures resampled once to the size an upright quad shows them at, so that the CPU rasterizer
// copies them instead of sampling every pixel again each frame. A resampled picture holds the
// very bytes that sampling would give, so a hit or a miss draws the same frame.
class CpuScaledCache {
  public:
    explicit CpuScaledCache(size_t max_bytes = 32u << 20) : max_bytes_(max_bytes) {}

    // The part [u0, u1] x [v0, v1] of `p` (which must outlive the cache) at w x h; null when
    // that is too large to keep. What it returns stays valid until end_frame().
    const raster::Level* get(const raster::Picture& p, float u0, float u1, float v0, float v1,
                             int w, int h);
    // Drops the least recently used entries beyond the limit, keeping those of this frame.
    void end_frame();
    size_t bytes() const { return bytes_; }
    size_t entries() const { return entries_.size(); }

  private:
    using Key = std::tuple<const raster::Picture*, float, float, float, float, int, int>;
    struct Entry {
        raster::Level level;
        uint64_t last_frame = 0;
        size_t bytes = 0;
        std::list<Key>::iterator lru;
    };
    size_t max_bytes_;
    std::map<Key, Entry> entries_;
    std::list<Key> lru_;  // most recent first
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace gr
