#pragma once
// What changed between two frames of the CPU rasterizer: the rectangles of the output whose
// pixels may differ, found by matching the frames' quads in drawing order. A pixel outside every
// rectangle is covered by the same quads, in the same order, in both frames, so it keeps its
// value when only the rectangles are drawn again.
#include <vector>

#include "platform/render/soft_raster.h"

namespace gr::raster {

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels [x0, x1) x [y0, y1)
    long long area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const Rect&) const = default;
};

struct Damage {
    bool whole = false;       // draw and show the whole frame
    std::vector<Rect> rects;  // else these (none: nothing changed)
};

// The damage from frame `before` to frame `after`, both w x h, as at most `max_rects`
// rectangles; the whole frame once the rectangles would cover more than half of it or the
// frames differ in too many quads to match them.
Damage find_damage(const std::vector<Prepared>& before, const std::vector<Prepared>& after, int w,
                   int h, int max_rects = 12);

// Adds `r` to `rects`, merging it with those it overlaps or lies close to, and the closest
// pair while there are more than `max_rects`.
void add_rect(std::vector<Rect>& rects, Rect r, int max_rects);

}  // namespace gr::raster
