// Damage tracking in the CPU rasterizer: drawing a frame again only inside the rectangles
// find_damage reports, over the frame before, gives the same pixels as drawing it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/damage.h"

namespace gr::raster {
namespace {

// Scenes built from a seeded random stream test the damage code at two levels. Maker turns its
// three pictures and the stream into prepared quads, and the tests edit lists of them and hand the
// old and new list to find_damage. One canvas is carried from step to step and repaired, so it
// must hold exactly the previous frame before draw_damage runs; a second is drawn in full for
// comparison. The last test leaves pixels out and checks how add_rect merges rectangles.
constexpr int kW = 320, kH = 200;

struct Canvas {
    std::vector<uint32_t> px = std::vector<uint32_t>(static_cast<size_t>(kW * kH), 0);
    Target target() { return {px.data(), kW, kH, kW}; }
};

void draw_whole(Canvas& c, const std::vector<Prepared>& quads) {
    fill_rows(c.target(), 0, kH, 0xFF102030u);
    for (const Prepared& q : quads) draw_rows(c.target(), 0, kH, q);
}

// Each rectangle is first cleared to the background draw_whole uses, then gets the quads in list
// order, clipped to it. Without the clear, see-through quads would blend over the old frame; with
// it, overlapping rectangles do no harm, since the later one starts afresh.
void draw_damage(Canvas& c, const std::vector<Prepared>& quads, const Damage& d) {
    if (d.whole) return draw_whole(c, quads);
    for (const Rect& r : d.rects) {
        fill_rect(c.target(), r.x0, r.y0, r.x1, r.y1, 0xFF102030u);
        for (const Prepared& q : quads) draw_rows(c.target(), r.y0, r.y1, r.x0, r.x1, q);
    }
}

struct Maker {
    // Quads and edits share this one generator, so an extra or missing draw anywhere changes every
    // scene after it.
    std::mt19937 rng{5};
    Picture ramp, checker, holes;
    Maker() {
        // Clear all round and in a band across, opaque in a ring, partly see-through between:
        // spans that begin and end on clear texels, and clear texels inside a span.
        std::vector<uint8_t> h(48 * 40 * 4);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                uint8_t* p = &h[static_cast<size_t>((y * 48 + x) * 4)];
                const float r = std::hypot(x - 23.5f, y - 19.5f);
                p[0] = static_cast<uint8_t>(x * 5);
                p[1] = static_cast<uint8_t>(250 - y * 6);
                p[2] = 40;
                // The ring lies between radius 9 and 18. Down column 23, y = 10 has radius about
                // 9.5 and gets 255, y = 14 has about 5.5 and gets 90, and y = 19 falls in the band
                // and gets 0.
                p[3] = r > 18 || (y >= 18 && y < 21) ? 0 : r > 9 ? 255 : 90;
            }
        holes = from_rgba(48, 40, h.data(), false);
        std::vector<uint8_t> rgba(64 * 48 * 4);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
                p[0] = static_cast<uint8_t>(x * 4);
                p[1] = static_cast<uint8_t>(y * 5);
                p[2] = 90;
                // x + y reaches at most 63 + 47 = 110, so alpha runs from 128 to 238: no texel is
                // clear or fully opaque.
                p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
            }
        ramp = from_rgba(64, 48, rgba.data(), false);
        // Overwrites the alpha that ramp was built from, so it has to come after that; checker
        // then has ramp's colours but is opaque.
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = 255;
        checker = from_rgba(64, 48, rgba.data(), true);
    }
    float uni(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // A turned, scaled, tinted quad (textured or flat), or an upright copy of a level.
    Prepared quad() {
        Prepared p;
        const int kind = static_cast<int>(rng() % 4);
        if (kind == 3) {
            Quad tint;
            tint.a = static_cast<uint8_t>(rng() % 2 ? 255 : 170);
            const Level& l = rng() % 2 ? ramp.levels[0] : holes.levels[0];
            prepare_copy(l, static_cast<int>(rng() % (kW - 40)),
                         static_cast<int>(rng() % (kH - 40)), tint, 30, 30, p);
            return p;
        }
        Quad q;
        q.picture = kind == 0 ? nullptr : kind == 1 ? (rng() % 2 ? &ramp : &holes) : &checker;
        // A centre may lie up to 20 pixels off the frame, which gives quads cut by an edge or
        // wholly outside.
        const float cx = uni(-20, kW + 20), cy = uni(-20, kH + 20);
        const float hw = uni(3, 60), hh = uni(3, 40), a = uni(0, 6.3f);
        const float ca = std::cos(a), sa = std::sin(a);
        const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // Corners go round in the same order as their u and v. With no turn, centre (100, 50)
            // and half sizes 30 and 10 they are (70, 40), (130, 40), (130, 60) and (70, 60).
            q.x[i] = cx + ca * dx[i] - sa * dy[i];
            q.y[i] = cy + sa * dx[i] + ca * dy[i];
            q.u[i] = us[i];
            q.v[i] = vs[i];
        }
        q.r = static_cast<uint8_t>(rng() % 256);
        q.a = static_cast<uint8_t>(rng() % 3 ? 255 : 120 + rng() % 100);
        // A quad that prepare turns down is replaced by a new attempt, which reads further along
        // the random stream and so does not repeat it.
        if (!prepare(q, kW, kH, rng() % 2, p)) return quad();
        return p;
    }
};

// Frames edited as a scene changes from one frame to the next; after each edit the frame drawn
// again only where it is damaged equals the frame drawn whole.
TEST(Damage, RedrawingTheDamageGivesTheWholeFramesPixels) {
    Maker m;
    std::vector<Prepared> frame;
    for (int i = 0; i < 40; ++i) frame.push_back(m.quad());
    Canvas kept, whole;
    // draw_damage only repairs, so the kept canvas needs one full drawing to start from.
    draw_whole(kept, frame);
    int partial = 0;
    for (int step = 0; step < 300; ++step) {
        std::vector<Prepared> next = frame;
        const size_t i = m.rng() % next.size();
        switch (m.rng() % 6) {
            case 0:
                next[i] = m.quad();
                break;  // moved, new
            case 1:
                next.erase(next.begin() + static_cast<ptrdiff_t>(i));
                break;  // gone
            case 2:
                next.insert(next.begin() + static_cast<ptrdiff_t>(i), m.quad());
                break;
            case 3:
                // Only the order changes, which shows where the two overlap; the last quad swaps
                // with the first.
                std::swap(next[i], next[(i + 1) % next.size()]);
                break;  // drawn in turn
            case 4:
                // Place and shape stay the same, so find_damage must compare colours too.
                next[i].flat ^= 0x00FF0000u;
                next[i].tint[1] ^= 0xFF;
                break;  // recoloured
            default:    // several particles at once
                for (int k = 0; k < 5; ++k) next[m.rng() % next.size()] = m.quad();
                break;
        }
        // Keeps the list from running empty, which would make the modulo above divide by zero: 10
        // quads less one is 9, and one is added back.
        if (next.size() < 10) next.push_back(m.quad());
        const Damage d = find_damage(frame, next, kW, kH);
        EXPECT_LE(d.rects.size(), 12u);
        partial += !d.whole;
        draw_damage(kept, next, d);
        draw_whole(whole, next);
        // Stops at the first difference, because later steps would build on a canvas that is
        // already wrong.
        ASSERT_EQ(kept.px, whole.px) << "step " << step;
        frame = std::move(next);
    }
    // A find_damage that answered "whole" each time would pass the pixel comparison, so over half
    // of the 300 steps must be partial.
    EXPECT_GT(partial, 150) << "most edits should leave most of the frame alone";
}

TEST(Damage, NothingForTheSameFrameAndTheWholeWhenMostChanges) {
    Maker m;
    std::vector<Prepared> a, b;
    for (int i = 0; i < 30; ++i) a.push_back(m.quad());
    for (int i = 0; i < 30; ++i) b.push_back(m.quad());
    const Damage same = find_damage(a, a, kW, kH);
    EXPECT_FALSE(same.whole);
    EXPECT_TRUE(same.rects.empty());
    EXPECT_TRUE(find_damage(a, b, kW, kH).whole);
    EXPECT_TRUE(find_damage({}, b, kW, kH).whole);
}

TEST(Damage, RectanglesMergeWhenCloseAndStayFewAndApartOtherwise) {
    std::vector<Rect> rects;
    add_rect(rects, {0, 0, 10, 10}, 4);
    // The gap from x = 10 to x = 12 is swallowed, and the result spans 0 to 20.
    add_rect(rects, {12, 0, 20, 10}, 4);  // a few pixels off: one rectangle
    EXPECT_EQ(rects, (std::vector<Rect>{{0, 0, 20, 10}}));
    add_rect(rects, {1000, 1000, 1010, 1010}, 4);  // far off: apart
    EXPECT_EQ(rects.size(), 2u);
    std::vector<Rect> added{{0, 0, 20, 10}, {1000, 1000, 1010, 1010}};
    // Ten small squares 300 pixels apart join the two rectangles already there, far more than the
    // limit of 4, so distant ones must merge as well.
    for (int i = 0; i < 10; ++i) {
        added.push_back({300 * i, 2000, 300 * i + 5, 2005});
        add_rect(rects, added.back(), 4);
    }
    EXPECT_LE(rects.size(), 4u);
    // Merging may grow a rectangle but must not lose area: each one put in has to fit wholly
    // inside a single result.
    for (const Rect& a : added) {
        bool inside = false;
        for (const Rect& r : rects)
            inside = inside || (r.x0 <= a.x0 && r.y0 <= a.y0 && r.x1 >= a.x1 && r.y1 >= a.y1);
        EXPECT_TRUE(inside) << a.x0 << "," << a.y0;
    }
}

}  // namespace
}  // namespace gr::raster
