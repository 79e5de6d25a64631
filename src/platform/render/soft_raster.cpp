/*
 * Draws tinted quads, plain or textured, in software into rows of premultiplied ARGB pixels.
 * from_rgba premultiplies a picture and counts its halved levels, which Picture::level makes when
 * first asked for. prepare turns a quad into four edge functions, a clipped box, a level and a
 * linear map from output pixels to texels; prepare_copy sets up a texel-for-pixel copy instead.
 * draw_rows then finds the span of each row from the edges and passes it to a loop chosen by
 * filter and tint. A Prepared points into the level it draws, so that level must stay alive and in
 * place until drawing is done.
 */
#include "platform/render/soft_raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gr::raster {

namespace {

// Pixels are worked on as four 16-bit lanes of a 64-bit word (B, R, G, A from the bottom), so
// that one multiply scales all four channels and no lane spills into the next.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;

// 0x80402010 becomes 0x0080002000400010: A and G move to the upper half, R and B stay in the
// lower.
inline uint64_t expand(uint32_t c) {
    return (c & 0x00FF00FFu) | (static_cast<uint64_t>(c & 0xFF00FF00u) << 24);
}
// Keeps the low 8 bits of each lane without saturating, so a lane of 256 would come out as 0;
// callers keep lanes at 255 or less.
inline uint32_t pack(uint64_t x) {
    return static_cast<uint32_t>((x & 0x00FF00FFu) | ((x >> 24) & 0xFF00FF00u));
}
// Each lane (at most 255 * 255) divided by 255, rounded.
inline uint64_t div255(uint64_t x) {
    // The rounding term and the added high byte bring a lane to at most 65407, so nothing carries
    // into the next. Example: 255 * 128 = 32640, plus 128 is 32768, plus 128 is 32896, and the
    // shift gives 128.
    x += 0x0080008000800080ull;
    return ((((x >> 8) & kLanes) + x) >> 8) & kLanes;
}
// f in 0..255: a * (256 - f) + b * f stays below 65536 in every lane.
inline uint64_t lerp(uint64_t a, uint64_t b, uint64_t f) {
    // f = 0 gives exactly `a`, but `b` is never quite reached. The result is cut off, not rounded:
    // from 0 to 255 with f = 128 gives 127.
    return ((a * (256 - f) + b * f) >> 8) & kLanes;
}

// Rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. The result never exceeds `a`, which
// over() needs so that its sums stay within a byte.
inline uint8_t premultiply(uint32_t c, uint32_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

// Needs w and h of at least 1, which from_rgba checks. `pitch` counts bytes, `stride` texels. The
// level gets one column and one row more than the picture, so that the bilinear loops can read the
// right and lower neighbour of any texel without a test.
Level level_from_rgba(int w, int h, const uint8_t* rgba, int pitch) {
    Level l;
    l.w = w;
    l.h = h;
    l.stride = w + 1;
    l.px.resize(static_cast<size_t>(l.stride) * static_cast<size_t>(h + 1));
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = rgba + static_cast<ptrdiff_t>(y) * pitch;
        uint32_t* d = l.px.data() + static_cast<ptrdiff_t>(y) * l.stride;
        for (int x = 0; x < w; ++x, s += 4) {
            const uint32_t a = s[3];
            d[x] = (a << 24) | (static_cast<uint32_t>(premultiply(s[0], a)) << 16) |
                   (static_cast<uint32_t>(premultiply(s[1], a)) << 8) | premultiply(s[2], a);
        }
        // Repeats the edge texel, so a sample clamped to the last column mixes that texel with
        // itself.
        d[w] = d[w - 1];
    }
    // Copies a whole stride, so the extra corner texel is filled as well; this must come after the
    // columns are padded.
    std::copy_n(l.px.data() + static_cast<ptrdiff_t>(h - 1) * l.stride, l.stride,
                l.px.data() + static_cast<ptrdiff_t>(h) * l.stride);
    return l;
}

// The next level: each texel the mean of up to four (an odd last row or column is repeated).
Level half_of(const Level& s) {
    // Sizes round up, so 5 texels become 3; start_levels counts levels with the same rule and the
    // two must agree.
    Level l;
    l.w = std::max(1, (s.w + 1) / 2);
    l.h = std::max(1, (s.h + 1) / 2);
    l.stride = l.w + 1;
    l.px.resize(static_cast<size_t>(l.stride) * static_cast<size_t>(l.h + 1));
    for (int y = 0; y < l.h; ++y) {
        // With 5 rows, the last row of the half reads rows 4 and min(5, 4) = 4.
        const uint32_t* r0 =
            s.px.data() + static_cast<ptrdiff_t>(std::min(2 * y, s.h - 1)) * s.stride;
        const uint32_t* r1 =
            s.px.data() + static_cast<ptrdiff_t>(std::min(2 * y + 1, s.h - 1)) * s.stride;
        uint32_t* d = l.px.data() + static_cast<ptrdiff_t>(y) * l.stride;
        for (int x = 0; x < l.w; ++x) {
            const int x0 = std::min(2 * x, s.w - 1), x1 = std::min(2 * x + 1, s.w - 1);
            // Four lanes add up to at most 1020, so there is no spill. Averaging premultiplied
            // texels keeps the colour of transparent ones from bleeding into the mean.
            const uint64_t sum = expand(r0[x0]) + expand(r0[x1]) + expand(r1[x0]) + expand(r1[x1]);
            // Adding 2 rounds the quarter; the mask drops the bits that the shift brings down from
            // the lane above.
            d[x] = pack(((sum + 0x0002000200020002ull) >> 2) & kLanes);
        }
        d[l.w] = d[l.w - 1];
    }
    std::copy_n(l.px.data() + static_cast<ptrdiff_t>(l.h - 1) * l.stride, l.stride,
                l.px.data() + static_cast<ptrdiff_t>(l.h) * l.stride);
    return l;
}

double clamp_d(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);  // NaN goes to hi: callers have ruled it out
}

// Clamps before the cast, because converting a double outside the range of int is undefined.
// Callers pass an edge minus 0.5 to get the first pixel whose centre is at or past it: 2.5 gives
// pixel 2, 2.6 gives pixel 3.
int ceil_px(double v, int lo, int hi) {
    return static_cast<int>(clamp_d(std::ceil(v), lo, hi));
}

// 16.16 fixed point. The clamp to 1e9 texels leaves room in 64 bits to add such a step more than
// 100000 times along a span.
int64_t to_fixed(double v) {
    return static_cast<int64_t>(std::llround(clamp_d(v, -1e9, 1e9) * 65536.0));
}

// The multipliers of a texel's lanes, then the premultiplied colour lanes out of a blended one.
template <Prepared::Tint kTint>
inline uint64_t tinted(uint64_t s, const uint32_t* m) {
    // One factor for all four lanes, so a single multiply does.
    if constexpr (kTint == Prepared::Tint::uniform) {
        return div255(s * m[0]);
    } else if constexpr (kTint == Prepared::Tint::full) {
        // Each lane has its own factor. A product is at most 65025 and stays in its 16 bits, so
        // the lanes can be joined with OR.
        const uint64_t x = (s & 0xFFFF) * m[0] | ((s >> 16 & 0xFFFF) * m[1]) << 16 |
                           ((s >> 32 & 0xFFFF) * m[2]) << 32 | ((s >> 48) * m[3]) << 48;
        return div255(x);
    } else {
        return s;
    }
}

// Premultiplied `s` over the pixel.
inline uint32_t over(uint64_t s, uint32_t dst) {
    // The lane sum stays within 255 because premultiplied colour never exceeds its alpha.
    // Half-transparent white (128 in each lane) over opaque black gives colour 128 and alpha 128 +
    // 127 = 255, so an opaque pixel stays opaque.
    const uint64_t ia = 255 - (s >> 48);
    return pack(s + div255(expand(dst) * ia));
}

// A run of pixels in one row. u and v may lie outside the picture; the loops clamp them per pixel.
struct Span {
    uint32_t* dst;
    int n;
    int64_t u, v, du, dv;  // 16.16 texels at the first pixel's centre, and per pixel
};

#if defined(__SSE2__)
// Two pixels at a time in 16-bit lanes: the same sums as the scalar lanes, in the same order, so
// either gives the same bytes.
struct Sse {
    // Interleaved with bytes to widen them to 16 bits.
    __m128i zero = _mm_setzero_si128();
    // The multipliers in memory order (B, G, R, A), twice; `m` has them in the scalar lanes'.
    __m128i tint;
    explicit Sse(const uint32_t* m)
        : tint(_mm_setr_epi16(static_cast<short>(m[0]), static_cast<short>(m[2]),
                              static_cast<short>(m[1]), static_cast<short>(m[3]),
                              static_cast<short>(m[0]), static_cast<short>(m[2]),
                              static_cast<short>(m[1]), static_cast<short>(m[3]))) {}

    // [256 - f] four times, then [f] four times.
    static __m128i weights(uint32_t f) {
        // For f = 64 the low words are 192, 64; doubling words and then pairs gives 192 four
        // times, then 64 four times.
        const __m128i x = _mm_cvtsi32_si128(static_cast<int>((256 - f) | (f << 16)));
        const __m128i y = _mm_unpacklo_epi16(x, x);
        return _mm_unpacklo_epi32(y, y);
    }
    // Sums reach 65407, which fits a lane only as unsigned, hence the logical shifts.
    static __m128i div255(__m128i x) {
        x = _mm_add_epi16(x, _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    // The texel pairs at `r0` and `r1` (the row below) mixed: the pixel in the low four lanes.
    __m128i sample(const uint32_t* r0, const uint32_t* r1, uint32_t fu, uint32_t fv) const {
        // Each load takes 8 bytes, a texel and its right neighbour, so it relies on the extra
        // column and row of the level.
        const __m128i tb =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)));
        const __m128i wu = weights(fu);
        // The left texel of a row sits in the low four lanes and gets 256 - fu, the right one gets
        // fu. Products are at most 65280, so the low 16 bits hold them whole.
        const __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(tb, zero), wu);
        const __m128i b = _mm_mullo_epi16(_mm_unpackhi_epi8(tb, zero), wu);
        // Regroups into the left texels of both rows and the right texels of both, so one addition
        // mixes both rows across; the upper row ends in the low half.
        const __m128i rows =
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
        // Weights the upper row by 256 - fv and the lower by fv, then folds the high half onto the
        // low one.
        const __m128i v = _mm_mullo_epi16(rows, weights(fv));
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
    }
    // Premultiplied 16-bit pixels `s` (one or two) over `d` (the same count, 8-bit).
    template <Prepared::Tint kTint>
    __m128i over(__m128i s, __m128i d8) const {
        if constexpr (kTint != Prepared::Tint::none) s = div255(_mm_mullo_epi16(s, tint));
        // 0xFF picks lane 3, the alpha, for all four lanes of either pixel.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i d = _mm_unpacklo_epi8(d8, zero);
        const __m128i kept = div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
        return _mm_packus_epi16(_mm_add_epi16(s, kept), zero);
    }
};

// kUpright leaves out the step in v. prepare marks a quad upright only when that step rounds to
// zero in 16.16, so the result is the same.
template <Prepared::Tint kTint, bool kUpright>
void bilinear_sse(const Span& s, const Level& l, const uint32_t* m) {
    const Sse k(m);
    // The limit is the last texel with no fraction; beyond it the edge texel repeats.
    const int64_t umax = static_cast<int64_t>(l.w - 1) << 16;
    const int64_t vmax = static_cast<int64_t>(l.h - 1) << 16;
    const uint32_t* base = l.px.data();
    const ptrdiff_t stride = l.stride;
    int64_t u = s.u, v = s.v;
    auto next = [&]() {
        const int64_t cu = std::clamp<int64_t>(u, 0, umax);
        const int64_t cv = std::clamp<int64_t>(v, 0, vmax);
        u += s.du;
        if constexpr (!kUpright) v += s.dv;
        // The upper bits choose the texel and the top 8 bits of the fraction are the weight:
        // 0x28000, or 2.5, is texel 2 with weight 128.
        const uint32_t* t = base + (cv >> 16) * stride + (cu >> 16);
        return k.sample(t, t + stride, static_cast<uint32_t>(cu >> 8) & 255,
                        static_cast<uint32_t>(cv >> 8) & 255);
    };
    int i = 0;
    for (; i + 2 <= s.n; i += 2) {
        // Two statements, because each call advances u and v and the order in which arguments are
        // evaluated is not fixed.
        const __m128i a = next();
        const __m128i b = next();
        __m128i* d = reinterpret_cast<__m128i*>(s.dst + i);
        _mm_storel_epi64(d, k.over<kTint>(_mm_unpacklo_epi64(a, b), _mm_loadl_epi64(d)));
    }
    // An odd last pixel is read and written as 4 bytes, so the pixel after the span, which may
    // belong to another band or column range, is not touched.
    if (i < s.n) {
        const __m128i out = k.over<kTint>(next(), _mm_cvtsi32_si128(static_cast<int>(s.dst[i])));
        s.dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
    }
}

template <Prepared::Tint kTint>
void bilinear(const Span& s, const Level& l, const uint32_t* m) {
    bilinear_sse<kTint, false>(s, l, m);
}
template <Prepared::Tint kTint>
void bilinear_row(const Span& s, const Level& l, const uint32_t* m) {
    bilinear_sse<kTint, true>(s, l, m);
}
#else
// The scalar loop: mixes across in both rows, then down, cutting off after each step just as
// Sse::sample does.
template <Prepared::Tint kTint>
void bilinear(const Span& s, const Level& l, const uint32_t* m) {
    const int64_t umax = static_cast<int64_t>(l.w - 1) << 16;
    const int64_t vmax = static_cast<int64_t>(l.h - 1) << 16;
    const uint32_t* base = l.px.data();
    const ptrdiff_t stride = l.stride;
    int64_t u = s.u, v = s.v;
    for (int i = 0; i < s.n; ++i, u += s.du, v += s.dv) {
        const int64_t cu = std::clamp<int64_t>(u, 0, umax);
        const int64_t cv = std::clamp<int64_t>(v, 0, vmax);
        const uint32_t* t = base + (cv >> 16) * stride + (cu >> 16);
        const uint64_t fu = (cu >> 8) & 255, fv = (cv >> 8) & 255;
        const uint64_t top = lerp(expand(t[0]), expand(t[1]), fu);
        const uint64_t bottom = lerp(expand(t[stride]), expand(t[stride + 1]), fu);
        s.dst[i] = over(tinted<kTint>(lerp(top, bottom, fv), m), s.dst[i]);
    }
}

// An upright quad: one pair of picture rows for the whole span.
template <Prepared::Tint kTint>
void bilinear_row(const Span& s, const Level& l, const uint32_t* m) {
    const int64_t umax = static_cast<int64_t>(l.w - 1) << 16;
    // v is taken once for the span, as its step is zero for an upright quad.
    const int64_t cv = std::clamp<int64_t>(s.v, 0, static_cast<int64_t>(l.h - 1) << 16);
    const uint32_t* r0 = l.px.data() + (cv >> 16) * l.stride;
    const uint32_t* r1 = r0 + l.stride;
    const uint64_t fv = (cv >> 8) & 255;
    int64_t u = s.u;
    for (int i = 0; i < s.n; ++i, u += s.du) {
        const int64_t cu = std::clamp<int64_t>(u, 0, umax);
        const ptrdiff_t x = cu >> 16;
        const uint64_t fu = (cu >> 8) & 255;
        const uint64_t top = lerp(expand(r0[x]), expand(r0[x + 1]), fu);
        const uint64_t bottom = lerp(expand(r1[x]), expand(r1[x + 1]), fu);
        s.dst[i] = over(tinted<kTint>(lerp(top, bottom, fv), m), s.dst[i]);
    }
}

#endif

template <Prepared::Tint kTint>
void nearest(const Span& s, const Level& l, const uint32_t* m) {
    // Here the limit is the last fraction of the last texel: for 4 texels 262143, which shifts
    // down to 3. The padding is never read.
    const int64_t umax = (static_cast<int64_t>(l.w) << 16) - 1;
    const int64_t vmax = (static_cast<int64_t>(l.h) << 16) - 1;
    int64_t u = s.u, v = s.v;
    for (int i = 0; i < s.n; ++i, u += s.du, v += s.dv) {
        const int64_t cu = std::clamp<int64_t>(u, 0, umax);
        const int64_t cv = std::clamp<int64_t>(v, 0, vmax);
        const uint32_t t = l.px[static_cast<size_t>((cv >> 16) * l.stride + (cu >> 16))];
        s.dst[i] = over(tinted<kTint>(expand(t), m), s.dst[i]);
    }
}

// Blends texels one for one with no sampling; `src` must hold n texels from the span's first pixel
// on.
template <Prepared::Tint kTint>
void copy(uint32_t* dst, int n, const uint32_t* src, const uint32_t* m) {
#if defined(__SSE2__)
    const Sse k(m);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        const __m128i s =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), k.zero);
        _mm_storel_epi64(d, k.over<kTint>(s, _mm_loadl_epi64(d)));
    }
    if (i < n) {
        const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src[i])), k.zero);
        dst[i] = static_cast<uint32_t>(
            _mm_cvtsi128_si32(k.over<kTint>(s, _mm_cvtsi32_si128(static_cast<int>(dst[i])))));
    }
#else
    for (int i = 0; i < n; ++i) dst[i] = over(tinted<kTint>(expand(src[i]), m), dst[i]);
#endif
}

// Nearest is tested first, so an upright quad of a nearest picture is not filtered.
template <Prepared::Tint kTint>
void textured(const Span& s, const Prepared& p) {
    if (p.nearest)
        nearest<kTint>(s, *p.level, p.tint);
    else if (p.upright)
        bilinear_row<kTint>(s, *p.level, p.tint);
    else
        bilinear<kTint>(s, *p.level, p.tint);
}

// `c` is premultiplied. At alpha 255 nothing of the old pixel would remain, so a fill gives the
// same bytes as blending.
void flat(uint32_t* dst, int n, uint32_t c) {
    if ((c >> 24) == 255) {
        std::fill_n(dst, n, c);
        return;
    }
    const uint64_t s = expand(c);
    for (int i = 0; i < n; ++i) dst[i] = over(s, dst[i]);
}

// Texels are premultiplied, so the colour factors must carry the quad's alpha too. The factors are
// stored in lane order: B, R, G, A.
void set_tint(const Quad& q, Prepared& out) {
    const uint32_t mr = premultiply(q.r, q.a), mg = premultiply(q.g, q.a),
                   mb = premultiply(q.b, q.a);
    out.flat = (static_cast<uint32_t>(q.a) << 24) | (mr << 16) | (mg << 8) | mb;
    out.tint[0] = mb;
    out.tint[1] = mr;
    out.tint[2] = mg;
    out.tint[3] = q.a;
    // The kind only picks a cheaper loop. White at alpha 128 has all factors 128 and is uniform;
    // so is red 200, green and blue 255 at alpha 1, since each rounds to 1.
    if (q.a == 255 && q.r == 255 && q.g == 255 && q.b == 255)
        out.tint_kind = Prepared::Tint::none;
    else if (mr == q.a && mg == q.a && mb == q.a)
        out.tint_kind = Prepared::Tint::uniform;
    else
        out.tint_kind = Prepared::Tint::full;
}

}  // namespace

// Room for the levels a picture of w x h may have, its own made.
void start_levels(Picture& p, Level first, bool mips) {
    // Only counts the levels: 5x3, 3x2, 2x1, 1x1 makes four. Nearest pictures and those without
    // mips keep one.
    int n = 1;
    for (int w = first.w, h = first.h; mips && !p.nearest && (w > 1 || h > 1); ++n) {
        w = std::max(1, (w + 1) / 2);
        h = std::max(1, (h + 1) / 2);
    }
    p.level_count = n;
    // Prepared quads hold pointers to levels, so adding a level later must not move the earlier
    // ones; the room is reserved for all of them here.
    p.levels.reserve(static_cast<size_t>(n));
    p.levels.push_back(std::move(first));
}

// Adds missing levels to the picture although it is const, so calls for the same picture must not
// overlap while levels are still to be made. An index past the end gives the smallest level; the
// first level must exist.
const Level& Picture::level(size_t i) const {
    i = std::min(i, static_cast<size_t>(std::max(level_count, 1) - 1));
    while (levels.size() <= i) levels.push_back(half_of(levels.back()));
    return levels[i];
}

// Bad sizes or null pixels give an empty picture, which prepare treats as no picture. A pitch of 0
// or less means rows of w * 4 bytes with no gap.
Picture from_rgba(int w, int h, const uint8_t* rgba, bool nearest, bool mips, int pitch) {
    if (w <= 0 || h <= 0 || !rgba) return {};
    Picture p;
    p.nearest = nearest;
    start_levels(p, level_from_rgba(w, h, rgba, pitch > 0 ? pitch : w * 4), mips);
    return p;
}

// False means there is nothing to draw. w and h are the target's size. The corners must go around
// a convex quad, in either direction; the texture map uses corners 0, 1 and 3 alone, so it is
// exact for parallelograms.
bool prepare(const Quad& q, int w, int h, bool upright_ok, Prepared& out) {
    out = {};
    if (q.a == 0) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(q.x[i]) || !std::isfinite(q.y[i]) || !std::isfinite(q.u[i]) ||
            !std::isfinite(q.v[i]))
            return false;
    // Twice the signed area; its sign tells which way the corners run.
    double area = 0;
    double xmin = q.x[0], xmax = q.x[0], ymin = q.y[0], ymax = q.y[0];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area += static_cast<double>(q.x[i]) * q.y[j] - static_cast<double>(q.x[j]) * q.y[i];
        xmin = std::min<double>(xmin, q.x[i]);
        xmax = std::max<double>(xmax, q.x[i]);
        ymin = std::min<double>(ymin, q.y[i]);
        ymax = std::max<double>(ymax, q.y[i]);
    }
    if (std::fabs(area) < 1e-6) return false;
    // Pixel centres in [min, max) of either axis.
    out.y0 = ceil_px(ymin - 0.5, 0, h);
    out.y1 = ceil_px(ymax - 0.5, 0, h);
    out.x0 = ceil_px(xmin - 0.5, 0, w);
    out.x1 = ceil_px(xmax - 0.5, 0, w);
    if (out.y0 >= out.y1 || out.x1 <= out.x0) return false;

    // Turns the edge functions so that a * x + b * y + c is at least 0 inside, whichever way the
    // corners run.
    const double sign = area > 0 ? 1.0 : -1.0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double px = q.x[i], py = q.y[i];
        const double ex = q.x[j] - px, ey = q.y[j] - py;
        // For the square (0,0), (4,0), (4,4), (0,4) the edge from (4,0) to (4,4) becomes -4x + 16,
        // which is zero at x = 4.
        out.ea[i] = -ey * sign;
        out.eb[i] = ex * sign;
        out.ec[i] = (ey * px - ex * py) * sign;
    }

    set_tint(q, out);
    // True without a level: draw_rows fills such a quad with the flat colour.
    if (!q.picture || q.picture->empty()) return true;

    // Where a point of the output falls in the picture: solve p = p0 + s e1 + t e3.
    const double e1x = q.x[1] - q.x[0], e1y = q.y[1] - q.y[0];
    const double e3x = q.x[3] - q.x[0], e3y = q.y[3] - q.y[0];
    // Zero when corners 0, 1 and 3 lie on a line, which can happen even though the area is not
    // zero.
    const double det = e1x * e3y - e1y * e3x;
    if (std::fabs(det) < 1e-9) return false;
    const double sx = e3y / det, sy = -e3x / det, sc = (q.y[0] * e3x - q.x[0] * e3y) / det;
    const double tx = -e1y / det, ty = e1x / det, tc = (q.x[0] * e1y - q.y[0] * e1x) / det;
    const double du1 = q.u[1] - q.u[0], du3 = q.u[3] - q.u[0];
    const double dv1 = q.v[1] - q.v[0], dv3 = q.v[3] - q.v[0];
    // Change of u per pixel to the right and per pixel down, and its value at the output's origin;
    // v likewise below.
    const double ux = sx * du1 + tx * du3, uy = sy * du1 + ty * du3,
                 uc = q.u[0] + sc * du1 + tc * du3;
    const double vx = sx * dv1 + tx * dv3, vy = sy * dv1 + ty * dv3,
                 vc = q.v[0] + sc * dv1 + tc * dv3;

    // The smaller level whose texels are still at least about a pixel: fewer texels skipped,
    // so a picture drawn small does not shimmer as it moves.
    const Picture& pic = *q.picture;
    size_t li = 0;
    const double w0 = pic.levels[0].w, h0 = pic.levels[0].h;
    // Texels of the full picture crossed per pixel, the larger of the steps right and down.
    const double rho = std::max(std::hypot(ux * w0, vx * h0), std::hypot(uy * w0, vy * h0));
    // Each level halves the step: 4 goes to 2, then 1, and ends at level 2; 1.4 stays at level 0.
    for (double r = rho; r >= 1.4142 && li + 1 < static_cast<size_t>(pic.level_count); r *= 0.5)
        ++li;
    const Level& l = pic.level(li);
    out.level = &l;
    out.nearest = pic.nearest;
    const double lw = l.w, lh = l.h;
    // Bilinear texel centres sit half a texel in.
    const double off = pic.nearest ? 0.0 : 0.5;
    out.ux = ux * lw;
    out.uy = uy * lw;
    // At actual size the first pixel centre, 0.5, maps to 0 and so hits texel 0 with no mixing.
    out.uc = uc * lw - off;
    out.vx = vx * lh;
    out.vy = vy * lh;
    out.vc = vc * lh - off;
    // A v step below 1e-7 is under 0.007 in 16.16 and rounds to zero, so a whole span can stay on
    // one pair of rows.
    out.upright = upright_ok && std::fabs(out.uy) < 1e-7 && std::fabs(out.vx) < 1e-7;
    return true;
}

// Unlike in prepare, w and h are the size of the copy, and the box is not clipped to the target: x
// and y may be negative, and draw_rows must be given rows that lie in the target.
bool prepare_copy(const Level& level, int x, int y, const Quad& tint, int w, int h, Prepared& out) {
    out = {};
    if (tint.a == 0 || w <= 0 || h <= 0 || w > level.w || h > level.h) return false;
    set_tint(tint, out);
    out.level = &level;
    out.copy = true;
    out.ox = x;
    out.oy = y;
    out.y0 = y;
    out.y1 = y + h;
    out.x0 = x;
    out.x1 = x + w;
    // x >= x, x <= x + w; the rows are bounded by y0 and y1 alone.
    out.ea[0] = 1;
    // With x = 3 and w = 5 the edges are x - 3 and 8 - x, so draw_rows covers columns 3 to 7.
    out.ec[0] = -x;
    out.ea[1] = -1;
    out.ec[1] = x + w;
    out.ec[2] = out.ec[3] = 1;
    return true;
}

// Draws the part u0..u1, v0..v1 as an upright quad into a level of w x h, both at least 1, for
// prepare_copy to draw later.
Level resample(const Picture& p, float u0, float u1, float v0, float v1, int w, int h) {
    Level out;
    out.w = w;
    out.h = h;
    out.stride = w + 1;
    // Zeros are transparent: they are the ground for blending, and what remains if prepare refuses
    // the quad.
    out.px.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(h + 1), 0);
    // Drawn over nothing, `over` leaves the premultiplied sample itself.
    Quad q;
    q.picture = &p;
    const float xs[4] = {0, static_cast<float>(w), static_cast<float>(w), 0};
    // The corners start at the bottom left, so v1 belongs to the bottom row and v0 to the top.
    const float ys[4] = {static_cast<float>(h), static_cast<float>(h), 0, 0};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = xs[i];
        q.y[i] = ys[i];
        q.u[i] = us[i];
        q.v[i] = vs[i];
    }
    Prepared prep;
    if (prepare(q, w, h, true, prep)) draw_rows({out.px.data(), w, h, out.stride}, 0, h, prep);
    // Pads like level_from_rgba, columns first, so the result keeps the layout of a level.
    for (int y = 0; y < h; ++y)
        out.px[static_cast<size_t>(y * out.stride + w)] =
            out.px[static_cast<size_t>(y * out.stride + w - 1)];
    std::copy_n(out.px.data() + static_cast<ptrdiff_t>(h - 1) * out.stride, out.stride,
                out.px.data() + static_cast<ptrdiff_t>(h) * out.stride);
    return out;
}

// Overwrites without blending, so `argb` must already be premultiplied; y1 is not included.
void fill_rows(const Target& t, int y0, int y1, uint32_t argb) {
    for (int y = std::max(0, y0); y < std::min(t.h, y1); ++y)
        std::fill_n(t.px + static_cast<ptrdiff_t>(y) * t.stride, t.w, argb);
}

// x1 and y1 are not included; parts outside the target are cut off.
void fill_rect(const Target& t, int x0, int y0, int x1, int y1, uint32_t argb) {
    x0 = std::max(0, x0);
    x1 = std::min(t.w, x1);
    if (x0 >= x1) return;
    for (int y = std::max(0, y0); y < std::min(t.h, y1); ++y)
        std::fill_n(t.px + static_cast<ptrdiff_t>(y) * t.stride + x0, x1 - x0, argb);
}

void draw_rows(const Target& t, int y0, int y1, const Prepared& p) {
    draw_rows(t, y0, y1, 0, t.w, p);
}

// Draws the part of the quad in rows y0..y1 and columns x0..x1, ends not included. It only reads
// `p` and its level, so bands that share no pixels can be drawn at the same time.
void draw_rows(const Target& t, int y0, int y1, int x0, int x1, const Prepared& p) {
    const int ya = std::max(y0, p.y0), yb = std::min(y1, p.y1);
    for (int y = ya; y < yb; ++y) {
        const double yc = y + 0.5;
        // Starts from the whole row and lets each edge narrow it at the height of the pixel
        // centres: a rising edge function bounds the left, a falling one the right. A horizontal
        // edge keeps or drops the row as a whole.
        double lo = 0.0, hi = t.w;
        bool empty = false;
        for (int i = 0; i < 4; ++i) {
            const double a = p.ea[i], b = p.eb[i] * yc + p.ec[i];
            if (a > 0)
                lo = std::max(lo, -b / a);
            else if (a < 0)
                hi = std::min(hi, -b / a);
            else if (b < 0)
                empty = true;
        }
        if (empty) continue;
        const int xr = ceil_px(lo - 0.5, 0, t.w);  // where the row's span starts
        // A centre on the left edge is drawn, one on the right edge is not, so quads meeting at x
        // = 4.5 draw pixel 4 just once.
        const int xs = std::max(xr, x0), xe = std::min(ceil_px(hi - 0.5, 0, t.w), x1);
        if (xs >= xe) continue;
        uint32_t* row = t.px + static_cast<ptrdiff_t>(y) * t.stride;
        if (!p.level) {
            flat(row + xs, xe - xs, p.flat);
            continue;
        }
        if (p.copy) {
            // The edges keep xs within the copy's box, so the offset from ox, oy stays inside the
            // level.
            const uint32_t* src = p.level->px.data() +
                                  static_cast<ptrdiff_t>(y - p.oy) * p.level->stride + (xs - p.ox);
            switch (p.tint_kind) {
                case Prepared::Tint::none:
                    copy<Prepared::Tint::none>(row + xs, xe - xs, src, p.tint);
                    break;
                case Prepared::Tint::uniform:
                    copy<Prepared::Tint::uniform>(row + xs, xe - xs, src, p.tint);
                    break;
                case Prepared::Tint::full:
                    copy<Prepared::Tint::full>(row + xs, xe - xs, src, p.tint);
                    break;
            }
            continue;
        }
        // Texel steps from the span's own start, so that a pixel has the same coordinates
        // whichever columns are drawn.
        const double xc = xr + 0.5;
        // If the span starts at 10 but drawing at 14, skip is 4 and the rounded step is added four
        // times, as the loop itself would have done. Computing the start at 14 directly could
        // round differently and show a seam.
        const int64_t du = to_fixed(p.ux), dv = to_fixed(p.vx), skip = xs - xr;
        const Span s{row + xs,
                     xe - xs,
                     to_fixed(p.ux * xc + p.uy * yc + p.uc) + skip * du,
                     to_fixed(p.vx * xc + p.vy * yc + p.vc) + skip * dv,
                     du,
                     dv};
        switch (p.tint_kind) {
            case Prepared::Tint::none:
                textured<Prepared::Tint::none>(s, p);
                break;
            case Prepared::Tint::uniform:
                textured<Prepared::Tint::uniform>(s, p);
                break;
            case Prepared::Tint::full:
                textured<Prepared::Tint::full>(s, p);
                break;
        }
    }
}

}  // namespace gr::raster
