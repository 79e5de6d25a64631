#include "platform/render/damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gr::raster {

namespace {

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// What merging two rectangles costs: the pixels drawn again that neither needed.
long long waste(const Rect& a, const Rect& b) {
    return unite(a, b).area() - a.area() - b.area();
}

// Rectangles this close (a few rows of 16 pixels apart, or overlapping) are drawn as one.
constexpr long long kSlack = 64 * 64;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t key_of(const Prepared& p) {
    uint64_t h = 0;
    h = mix(h, static_cast<uint64_t>(p.y0) << 32 | static_cast<uint32_t>(p.y1));
    h = mix(h, static_cast<uint64_t>(p.x0) << 32 | static_cast<uint32_t>(p.x1));
    h = mix(h, reinterpret_cast<uintptr_t>(p.level));
    h = mix(h, p.flat);
    h = mix(h, static_cast<uint64_t>(p.ec[0] * 4096.0));
    h = mix(h, static_cast<uint64_t>(p.uc * 4096.0));
    h = mix(h, static_cast<uint64_t>(p.vc * 4096.0));
    return h;
}

// The quad's pixels, one column wider each side than its bounds in case rounding in the row
// walk reaches a centre on the very edge.
Rect rect_of(const Prepared& p, int w, int h) {
    return {std::max(0, p.x0 - 1), std::max(0, p.y0), std::min(w, p.x1 + 1), std::min(h, p.y1)};
}

// The shortest edit between the two lists by Myers' method, as the indices of the quads only
// one of them has; false when more than `max_edits` edits would be needed.
bool diff(const Prepared* a, const uint64_t* ka, int n, const Prepared* b, const uint64_t* kb,
          int m, int max_edits, std::vector<int>& only_a, std::vector<int>& only_b) {
    auto same = [&](int x, int y) { return ka[x] == kb[y] && a[x] == b[y]; };
    const int cap = std::min(max_edits, n + m);
    const int off = cap + 1;
    std::vector<int> v(static_cast<size_t>(2 * cap + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= cap; ++d) {
        trace.emplace_back(v.begin() + (off - d), v.begin() + (off + d + 1));
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                             : v[off + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[off + k] = x;
            if (x < n || y < m) continue;
            // Back from the end along the moves that led here.
            for (int e = d; e > 0; --e) {
                const std::vector<int>& t = trace[static_cast<size_t>(e)];
                auto at = [&](int kk) { return t[static_cast<size_t>(kk + e)]; };
                const int kk = x - y;
                const bool down = kk == -e || (kk != e && at(kk - 1) < at(kk + 1));
                const int pk = down ? kk + 1 : kk - 1;
                const int px = at(pk), py = px - pk;
                // From the end of that diagonal's snake one step down (a quad only b has) or
                // right (one only a has), then along the snake to (x, y).
                if (down)
                    only_b.push_back(py);
                else
                    only_a.push_back(px);
                x = px;
                y = py;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void add_rect(std::vector<Rect>& rects, Rect r, int max_rects) {
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    for (size_t i = 0; i < rects.size();) {
        if (waste(rects[i], r) <= kSlack) {
            r = unite(rects[i], r);
            rects.erase(rects.begin() + static_cast<ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    while (static_cast<int>(rects.size()) > std::max(1, max_rects)) {
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (const long long c = waste(rects[i], rects[j]); c < best) {
                    best = c;
                    bi = i;
                    bj = j;
                }
        const Rect u = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bi));
        add_rect(rects, u, max_rects);
    }
}

Damage find_damage(const std::vector<Prepared>& before, const std::vector<Prepared>& after, int w,
                   int h, int max_rects) {
    Damage out;
    // The quads both frames begin and end with need no matching.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const int n = static_cast<int>(before.size() - head - tail);
    const int m = static_cast<int>(after.size() - head - tail);
    if (n == 0 && m == 0) return out;
    std::vector<uint64_t> ka(static_cast<size_t>(n)), kb(static_cast<size_t>(m));
    for (int i = 0; i < n; ++i)
        ka[static_cast<size_t>(i)] = key_of(before[head + static_cast<size_t>(i)]);
    for (int i = 0; i < m; ++i)
        kb[static_cast<size_t>(i)] = key_of(after[head + static_cast<size_t>(i)]);
    std::vector<int> only_a, only_b;
    constexpr int kMaxEdits = 400;
    if (!diff(before.data() + head, ka.data(), n, after.data() + head, kb.data(), m, kMaxEdits,
              only_a, only_b)) {
        out.whole = true;
        return out;
    }
    for (int i : only_a)
        add_rect(out.rects, rect_of(before[head + static_cast<size_t>(i)], w, h), max_rects);
    for (int i : only_b)
        add_rect(out.rects, rect_of(after[head + static_cast<size_t>(i)], w, h), max_rects);
    long long area = 0;
    for (const Rect& r : out.rects) area += r.area();
    if (2 * area > static_cast<long long>(w) * h) {
        out.whole = true;
        out.rects.clear();
    }
    return out;
}

}  // namespace gr::raster
