/*
 * Draws scenes offscreen with the CPU rasterizer and compares pixels across thread counts, between
 * successive frames, after a shift, at clipped edges, against blending arithmetic and against
 * SDL's renderer. BandPool is tested apart from any picture, by counting how often each band runs.
 * Each open replaces the app, renderer and camera, so the order is open, build the scene, step
 * frames, read pixels, and shots needed later are copied out before the next open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/core/particles.h"
#include "platform/core/ui.h"
#include "platform/render/band_pool.h"
#include "render_fixture.h"

namespace gr::test {
namespace {

// The offscreen renderer's own rasterizer: what it adds to the behaviour the other render tests
// check on it (bands, threads, clipping, tints, smaller levels, agreement with SDL's renderer).
class CpuRaster : public RenderTest {
  protected:
    void make_pictures() override {
        write_solid_png(root / "white.png", 10, 10, kWhite);
        // The two colours tell which half of a sprite is visible, which the clipping test relies
        // on.
        write_png(root / "halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
        // Smooth in both directions, so that a seam or a misplaced row shows as a jump.
        write_png(root / "ramp.png", 64, 64, [](int x, int y) {
            // The last texel gives 63 * 4 = 252, so the ramp never wraps around in a uint8_t, and
            // neighbouring texels differ by only 4.
            return Rgba{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, 255};
        });
        write_png(root / "checker.png", 64, 64,
                  [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
    }

    // Sprite and camera pointers taken before this call dangle after it, because open destroys the
    // old App.
    void open_cpu(int w, int h, int threads, bool blits = true) {
        RenderOptions o;
        o.raster_threads = threads;
        o.software_blits = blits;
        open(w, h, o);
    }

    // The result is row by row, so pixel (x, y) is at index y * width + x; the tests that compare
    // shots index it that way.
    std::vector<Rgba> pixels() {
        const glm::ivec2 s = renderer->output_size();
        std::vector<Rgba> out;
        out.reserve(static_cast<size_t>(s.x * s.y));
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x) out.push_back(renderer->pixel(x, y));
        return out;
    }

    // Turned, tinted, half transparent, upright, off the edges, particles, world and UI text.
    void busy_scene() {
        cam->background = {0.1f, 0.1f, 0.15f, 1};
        for (int i = 0; i < 24; ++i) {
            // The index moduli mix the properties independently: depth repeats every 5 sprites,
            // width every 4 and height every 3, while x runs from -9 to 9.4.
            auto* s = sprite("s" + std::to_string(i), i % 2 ? "ramp" : "halves",
                             {-9.0f + 0.8f * i, -3.0f + 0.27f * i, 0.1f * (i % 5)},
                             {1.0f + 0.3f * (i % 4), 0.7f + 0.2f * (i % 3)});
            // Sprite 0 also gets an angle of 0, so seven of the 24 are really turned, the last by
            // 17 * 21 = 357 degrees.
            if (i % 3 == 0) s->object()->set_local_euler({0, 0, 17.0f * i});
            s->color = {1, i % 4 ? 1.0f : 0.5f, 1, i % 5 ? 1.0f : 0.6f};
            s->flip_x = i % 7 == 0;
        }
        // At z 3 it is farther from the camera at z -10 than the rest of the scene, so it serves
        // as a backdrop reaching past all four screen edges.
        sprite("huge", "ramp", {0, 0, 3}, {60, 60})->object()->set_local_euler({0, 0, 5});
        Object* o = app->scene().create("sparks");
        o->set_local_position({1, 1, -1});
        auto* ps = o->add<ParticleSystem>();
        // Everything comes from the single emit below. With no further emission, no speed, a long
        // lifetime and equal start and end colours, the particles look the same in successive
        // frames, which the frame comparisons need.
        ps->emission_rate = 0;
        ps->start_lifetime = {100, 100};
        ps->start_speed = {0, 0};
        ps->shape_radius = 3;
        ps->start_size = {0.3f, 0.9f};
        ps->start_color = ps->end_color = {1, 0.8f, 0.3f, 0.8f};
        ps->emit(40);
        Object* t = app->scene().create("label");
        t->set_local_position({2, 3, -2});
        auto* mesh = t->add<TextMesh>();
        mesh->text = "12:34";
        mesh->char_size = 1.3f;
        mesh->color = {0, 1, 0.5f, 1};
        Object* cv = app->scene().create("Canvas");
        cv->add<Canvas>();
        Object* w = app->scene().create("button", cv);
        auto* rt = w->add<RectTransform>();
        rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
        rt->size_delta = {200, 40};
        w->add<UIText>()->text = "Fire";
    }
};

TEST_F(CpuRaster, TheFrameIsTheSameWhateverTheThreadCount) {
    std::vector<Rgba> first;
    // One thread has to come first, since its pixels are the reference for the other counts.
    for (int threads : {1, 2, 3, 4, 8}) {
        // With bands of 16 rows, 217 rows make 13 full bands and a last one of 9 rows.
        open_cpu(333, 217, threads);  // rows that are no multiple of a band
        busy_scene();
        frame();
        frame();  // the second one copies resampled pictures
        if (threads == 1) {
            save_shot("cpu_threads_1");
            first = pixels();
            continue;
        }
        const std::vector<Rgba> now = pixels();
        ASSERT_EQ(now.size(), first.size());
        size_t differ = 0;
        // Counting the differences, rather than stopping at the first, lets the failure message
        // show how much of the frame is affected.
        for (size_t i = 0; i < now.size(); ++i) differ += !(now[i] == first[i]);
        EXPECT_EQ(differ, 0u) << threads << " threads";
    }
}

TEST_F(CpuRaster, ResampledPicturesDrawTheSameBytesAsTheFirstFrame) {
    open_cpu(200, 120, 2);
    busy_scene();
    frame();
    // pixels returns a copy, so the first frame survives the drawing of the second.
    const std::vector<Rgba> first = pixels();
    frame();
    EXPECT_TRUE(pixels() == first);
}

TEST_F(CpuRaster, MovingASpriteHalfABandDownMovesItsPixelsAndLeavesNoSeam) {
    // 16 pixels a unit; bands are 16 rows, so half a unit puts every band edge inside the
    // sprite somewhere else.
    for (const bool blits : {true, false}) {
        std::vector<Rgba> shots[2];
        for (int k = 0; k < 2; ++k) {
            open_cpu(160, 160, 3, blits);
            // The second shot has both sprites 0.5 units lower, which at 16 pixels a unit is 8
            // rows. A whole number of rows keeps the sampling positions within the pixels the
            // same.
            auto* turned = sprite("turned", "ramp", {-1.5f, 0.25f - 0.5f * k, 0}, {3, 4});
            turned->object()->set_local_euler({0, 0, 23});
            sprite("upright", "ramp", {2.5f, -0.75f - 0.5f * k, 0}, {2.5f, 3.3f});
            frame();
            shots[k] = pixels();
        }
        int compared = 0;
        // Row y + 8 must exist in the second shot, so y stops at 151; 152 rows of 160 pixels give
        // 24320 comparisons.
        for (int y = 0; y + 8 < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                const Rgba a = shots[0][y * 160 + x], b = shots[1][(y + 8) * 160 + x];
                ++compared;
                ASSERT_TRUE(near(a, b, 2)) << (blits ? "copies" : "sampled") << " at " << x << ","
                                           << y << ": " << a << " moved to " << b;
            }
        EXPECT_GT(compared, 20000);
    }
}

TEST_F(CpuRaster, SpritesOffTheEdgesAreClippedAndReadOnlyTheirPicture) {
    // Under the sanitizers a read outside a picture fails the test by itself.
    open_cpu(200, 100, 2);  // 10 pixels a unit, 20 x 10 units
    struct Case {
        glm::vec3 pos;
        glm::vec2 size;
        float turn;
    };
    const Case cases[] = {
        {{-10, 0, 0}, {4, 2}, 0},      // the left half off the left edge
        {{10, 3, 0}, {4, 2}, 0},       // the right half off
        {{0, 5.5f, 0}, {4, 2}, 30},    // off the top, turned
        {{0, -5.5f, 0}, {4, 2}, 150},  // off the bottom, turned
        {{0, 0, 1}, {60, 30}, 1},      // far larger than the screen
        {{40, 40, 0}, {4, 2}, 45},     // wholly outside
    };
    for (const Case& c : cases) {
        auto* s = sprite("s", "halves", c.pos, c.size);
        s->object()->set_local_euler({0, 0, c.turn});
    }
    frame();
    save_shot("cpu_clipped");
    // Pixel 4 is at world x -9.6, right of that sprite's centre at -10, so it shows blue. Pixel
    // (195, 20) is at (9.5, 3), left of the centre at 10, so it shows red.
    EXPECT_TRUE(near(renderer->pixel(4, 50), kBlue)) << "the right half of the left one";
    EXPECT_TRUE(near(renderer->pixel(195, 20), kRed)) << "the left half of the right one";
    // The huge one (red left of its centre, blue right) fills the rest.
    EXPECT_TRUE(near(renderer->pixel(60, 80), kRed));
    // Columns 60 and 140 lie 4 units either side of the centre, well clear of the colour border
    // even with its one-degree tilt.
    EXPECT_TRUE(near(renderer->pixel(140, 80), kBlue));
}

TEST_F(CpuRaster, TintsAndTransparencyBlendAsSdlDoesOnEveryPath) {
    struct Case {
        const char* what;
        bool blits;
        float turn;
        const char* picture;  // empty: a UI image without a picture (a flat colour)
    };
    const Case cases[] = {
        {"copied", true, 0, "white"},
        {"sampled upright", false, 0, "white"},
        {"sampled turned", true, 30, "white"},
        {"flat", true, 0, ""},
    };
    const Color tints[] = {{1, 0.5f, 0.25f, 1}, {0, 1, 0, 0.5f}, {0.2f, 0.4f, 1, 0.3f}};
    for (const Case& c : cases)
        for (const Color& tint : tints) {
            Rgba got[2];
            // The same scene is drawn twice, first by the CPU rasterizer and then by SDL's
            // renderer, and the centre pixel of each is kept.
            for (int k = 0; k < 2; ++k) {
                RenderOptions o;
                o.cpu_raster = k == 0;
                o.software_blits = c.blits;
                open(100, 100, o);
                // An opaque blue background puts the share that shows through the tint into the
                // blue channel alone.
                cam->background = {0, 0, 1, 1};
                if (*c.picture) {
                    auto* s = sprite("s", c.picture, {0, 0, 0}, {4, 4});
                    s->object()->set_local_euler({0, 0, c.turn});
                    s->color = tint;
                } else {
                    Object* cv = app->scene().create("Canvas");
                    cv->add<Canvas>();
                    Object* w = app->scene().create("panel", cv);
                    auto* rt = w->add<RectTransform>();
                    rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
                    // The panel is as large as the output, so the centre pixel is well inside it,
                    // as it is inside the sprite in the other cases.
                    rt->size_delta = {100, 100};
                    w->add<UIImage>()->color = tint;
                }
                frame();
                got[k] = renderer->pixel(50, 50);
            }
            // The picture is white, so the source colour is the tint itself. For tint {0, 1, 0,
            // 0.5}, green is 1 * 0.5 * 255 = 127.5, rounded to 128, and blue is 0 + 255 * 0.5,
            // also 128.
            const auto ch = [&](float v) { return v * tint.a * 255.0f; };
            const Rgba want{static_cast<uint8_t>(std::lround(ch(tint.r))),
                            static_cast<uint8_t>(std::lround(ch(tint.g))),
                            static_cast<uint8_t>(std::lround(ch(tint.b) + 255 * (1 - tint.a))),
                            255};
            EXPECT_TRUE(near(got[0], want, 2)) << c.what << ": " << got[0] << " vs " << want;
            EXPECT_TRUE(near(got[0], got[1], 2))
                << c.what << ": " << got[0] << " vs SDL " << got[1];
            // near ignores alpha, so it needs a check of its own: blending onto an opaque
            // background must leave the pixel opaque.
            EXPECT_EQ(got[0].a, 255) << c.what;
        }
}

TEST_F(CpuRaster, APictureDrawnSmallIsAveragedRatherThanAliased) {
    // A one-texel checker at an eighth of its size: every pixel is the mean grey, upright or
    // turned, where sampling the full picture would give a pattern of black and white.
    for (const float turn : {0.0f, 20.0f}) {
        open_cpu(200, 100, 1);
        // At 10 pixels a unit, 0.8 units is 8 pixels for 64 texels, so each pixel spans 8 texels
        // in both directions.
        sprite("c", "checker", {0, 0, 0}, {0.8f, 0.8f})->object()->set_local_euler({0, 0, turn});
        frame();
        const glm::vec3 s = cam->world_to_screen({0, 0, 0});
        // world_to_screen counts y up from the bottom while pixel counts rows down from the top,
        // hence the flip.
        const int cx = static_cast<int>(s.x), cy = 100 - 1 - static_cast<int>(s.y);
        // These 5 x 5 pixels stay inside the 8-pixel sprite even when it is turned, so no
        // background mixes into the average.
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                const Rgba p = renderer->pixel(x, y);
                // Red from 104 to 152 passes, and unaveraged black or white texels fall far
                // outside. The picture is grey, so one channel is enough.
                EXPECT_NEAR(p.r, 128, 24) << "turned " << turn << " at " << x << "," << y;
            }
    }
}

TEST_F(CpuRaster, MatchesSdlsRendererAwayFromEdges) {
    std::vector<Rgba> shots[2];
    for (int k = 0; k < 2; ++k) {
        RenderOptions o;
        o.cpu_raster = k == 0;
        open(320, 200, o);
        busy_scene();
        frame();
        frame();
        save_shot(k == 0 ? "cpu_vs_sdl_cpu" : "cpu_vs_sdl_sdl");
        shots[k] = pixels();
    }
    const auto& sdl = shots[1];
    // True where SDL's 5 x 5 neighbourhood stays within 12 of its centre. This leaves out edges,
    // where slightly different sampling gives large differences; coordinates are clamped so that
    // border pixels can be judged too.
    auto steady = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int xx = std::clamp(x + dx, 0, 319), yy = std::clamp(y + dy, 0, 199);
                if (!near(sdl[yy * 320 + xx], sdl[y * 320 + x], 12)) return false;
            }
        return true;
    };
    int compared = 0, off = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (!steady(x, y)) continue;
            ++compared;
            off += !near(shots[0][y * 320 + x], sdl[y * 320 + x], 8);
        }
    // Keeps the test from passing on a nearly empty mask: over 20000 of the 64000 pixels must be
    // steady enough to compare.
    EXPECT_GT(compared, 20000);
    // The two sample pictures a little differently (texel centres, smaller levels).
    EXPECT_LT(off, compared / 100) << off << " of " << compared;
}

TEST(BandPool, RunsEveryBandOnceOnAnyNumberOfThreads) {
    for (int threads : {1, 2, 5}) {
        BandPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        // Zero bands must return without calling the function, one leaves threads without work,
        // and 64 gives every pool more bands than threads.
        for (int bands : {0, 1, 3, 64}) {
            // The rounds reuse one pool, so state left over from an earlier run would show as a
            // wrong count.
            for (int round = 0; round < 3; ++round) {
                std::vector<std::atomic<int>> seen(static_cast<size_t>(bands));
                // The counts are read right after run and destroyed with the round, so run must
                // not return before its last band has finished.
                pool.run(bands, [&](int b) { seen[static_cast<size_t>(b)].fetch_add(1); });
                for (int b = 0; b < bands; ++b)
                    EXPECT_EQ(seen[static_cast<size_t>(b)].load(), 1)
                        << threads << " threads, band " << b << " of " << bands;
            }
        }
    }
}

}  // namespace
}  // namespace gr::test
