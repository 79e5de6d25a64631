#pragma once
#include <cstdint>
#include <tuple>

#include "platform/render/frame_lru.h"
#include "platform/render/soft_raster.h"

namespace gr {

// Pictures resampled once to the size an upright quad shows them at, so that the CPU rasterizer
// copies them instead of sampling every pixel again each frame. A resampled picture holds the
// very bytes that sampling would give, so a hit or a miss draws the same frame.
class CpuScaledCache {
  public:
    explicit CpuScaledCache(size_t max_bytes = 32u << 20) : lru_(max_bytes) {}

    // The part [u0, u1] x [v0, v1] of `p` (which must outlive the cache) at w x h; null when
    // that is too large to keep. What it returns stays valid until end_frame().
    const raster::Level* get(const raster::Picture& p, float u0, float u1, float v0, float v1,
                             int w, int h);
    // Drops the least recently used entries beyond the limit, keeping those of this frame.
    void end_frame() { lru_.end_frame(); }
    size_t bytes() const { return lru_.bytes(); }
    size_t entries() const { return lru_.entries(); }

  private:
    using Key = std::tuple<const raster::Picture*, float, float, float, float, int, int>;
    FrameLru<Key, raster::Level> lru_;
};

}  // namespace gr
