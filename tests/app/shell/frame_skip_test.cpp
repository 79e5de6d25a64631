// A window's renderer draws and presents a frame only when it differs from the one on screen.
// These drive a gun view through such a renderer (over a surface, no display needed), count the
// frames it drew, and compare what it holds with a frame drawn afresh: a frame left out must
// have looked exactly like the one before it. Both kinds of window renderer: an SDL_Renderer's,
// and the CPU rasterizer's that presents into the window's own surface (a window of SDL's dummy
// video driver has one), compared with an offscreen rasterizer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "platform/render/sdl_renderer.h"
#include "platform/session/session.h"
#include "shell_support.h"

namespace gr::test {
namespace {

// A renderer that keeps the last frame it drew, as a window does. Every quad is drawn as
// triangles (no copies scaled ahead, which depend on the frames before), so that the same frame
// gives the same pixels whatever was drawn before it.
RenderOptions plain() {
    RenderOptions o;
    o.software_blits = false;
    return o;
}
enum class Kind { sdl_renderer, window_surface, offscreen_raster };
struct Screen {
    sdl::Surface surface;  // what an SDL_Renderer kind draws into
    sdl::Window window;    // the window_surface kind's
    std::unique_ptr<SdlRenderer> renderer;
    Screen(Kind kind, int w, int h) {
        if (kind == Kind::window_surface) {
            EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            window.reset(SDL_CreateWindow("frame skip", 0, 0, w, h, SDL_WINDOW_HIDDEN));
            EXPECT_TRUE(window) << SDL_GetError();
            renderer = SdlRenderer::for_window_surface(window.get(), nullptr, plain());
        } else if (kind == Kind::offscreen_raster) {
            renderer = SdlRenderer::offscreen(w, h, nullptr, plain());
        } else {
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            renderer = SdlRenderer::adopt(sdl::Renderer(SDL_CreateSoftwareRenderer(surface.get())),
                                          plain());
        }
        EXPECT_TRUE(renderer);
    }
    ~Screen() {
        renderer.reset();
        if (window) {
            window.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // What is on screen: the window's surface, else the surface drawn into.
    const SDL_Surface* shown() const {
        if (window) return SDL_GetWindowSurface(window.get());
        return surface ? surface.get() : renderer->surface();
    }
};

// Counts the frames the screen drew, and presents them as the window does; `after_each`, when
// set, runs after every frame.
struct Counting : RenderBackend {
    SdlRenderer* r = nullptr;
    int frames = 0, drawn = 0;
    std::function<void()> after_each;
    void draw(App& app) override {
        r->draw(app);
        ++frames;
        drawn += r->drew() ? 1 : 0;
        if (r->draws_window_surface()) r->present();
        if (after_each) after_each();
    }
};

class FrameSkip : public ::testing::TestWithParam<Kind> {
  protected:
    Shell s;
    Screen screen{GetParam(), 1280, 720};
    Screen fresh{GetParam() == Kind::window_surface ? Kind::offscreen_raster : GetParam(), 1280,
                 720};
    Counting counting;
    std::ostringstream out;
    Session session{*s.app, out};

    FrameSkip() {
        add_app_commands(session);
        s.identity_order();
        counting.r = screen.renderer.get();
        s.app->set_renderer(&counting);
    }
    ~FrameSkip() override { s.app->set_renderer(nullptr); }

    // Runs session commands; the frames they took and how many of them were drawn.
    std::pair<int, int> run(const std::string& script) {
        counting.frames = counting.drawn = 0;
        std::istringstream in(script);
        std::ostringstream err;
        EXPECT_EQ(session.run(in, err), 0) << script << ": " << err.str();
        return {counting.frames, counting.drawn};
    }
    // Pixels where the screen differs from the current frame drawn afresh.
    int stale_pixels() {
        fresh.renderer->invalidate();
        fresh.renderer->draw(*s.app);
        const SDL_Surface* a = screen.shown();
        const SDL_Surface* b = fresh.shown();
        int n = 0;
        for (int y = 0; y < 720; ++y) {
            const auto* ra = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
            const auto* rb = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
            // The window's surface may have no alpha channel: colours are compared.
            for (int x = 0; x < 1280; ++x) n += ((ra[x] ^ rb[x]) & 0x00FFFFFFu) != 0;
        }
        return n;
    }
};

TEST_P(FrameSkip, AnIdleGunViewIsDrawnOnceAndThenLeftOnScreen) {
    for (int row : {4, 9, 12}) {
        SCOPED_TRACE("row " + std::to_string(row));
        run("row " + std::to_string(row) + "\ntips off\nwait 5\n");
        const auto [frames, drawn] = run("frames 60\n");
        EXPECT_EQ(frames, 60);
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(stale_pixels(), 0);
    }
}

TEST_P(FrameSkip, EverythingThatChangesOnScreenIsDrawn) {
    run("row 9\ntips off\nwait 3\n");
    // What each does moves something on screen on most of the frames that follow.
    struct Case {
        const char* what;
        std::string script;
        int min_drawn;  // of the frames the script takes
    } cases[] = {
        {"a shot: muzzle particles, recoil, the counter", "tool 1 tap\nframes 20\n", 15},
        {"the cylinder swung out and back by its routine", "tool 2 tap\nframes 40\n", 20},
        {"the hammer cocked by its button", "tool 3 tap\nframes 20\n", 2},
        {"the backdrop picture switched on", "switch 14 on\n", 1},
        {"the backdrop picture switched off", "switch 14 off\n", 1},
        {"the hints shown", "tips on\nframes 60\n", 1},
        {"the slow-motion slider, then a shot in slow motion", "slider 20\ntool 1 tap\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [frames, drawn] = run(c.script);
        EXPECT_GE(drawn, c.min_drawn) << "of " << frames << " frames";
        EXPECT_EQ(stale_pixels(), 0);
        // Partway through as well: a frame left out in the middle shows on the next one.
        run("frames 7\n");
        EXPECT_EQ(stale_pixels(), 0);
    }
    // Once the hints are off again and everything has come to rest, nothing is drawn.
    run("tips off\nwait 4\n");
    EXPECT_EQ(run("frames 30\n").second, 0);
    EXPECT_EQ(stale_pixels(), 0);
}

TEST_P(FrameSkip, AWindowThatMayHaveLostItsPictureOrFlashesIsDrawn) {
    run("row 9\ntips off\nwait 3\n");
    ASSERT_EQ(run("frames 10\n").second, 0);
    screen.renderer->invalidate();  // uncovered, resized, moved between screens
    EXPECT_EQ(run("frames 10\n").second, 1);
    screen.renderer->flash(0.1f);  // the camera flash fades over about six frames
    const int drawn = run("frames 10\n").second;
    EXPECT_GE(drawn, 6);
    EXPECT_LE(drawn, 8);
    EXPECT_EQ(run("frames 10\n").second, 0);
}

// A random session (touches and drags anywhere, the tools, the way back to the menu, runs of
// frames) on the revolver and the machine gun: every frame on screen, drawn again only where it
// changed, equals the same frame drawn whole, pixel for pixel.
TEST_P(FrameSkip, EveryFrameOfARandomSessionEqualsTheWholeFrame) {
    for (const auto& [seed, row] : {std::pair{1u, 9}, std::pair{2u, 13}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", row " + std::to_string(row));
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::string script = "row " + std::to_string(row) + "\ntips off\nwait 1\n";
        for (int i = 0; i < 30; ++i) {
            switch (pick(0, 5)) {
                case 0:  // a tool's key (or fire), which does nothing where it has no button
                    script += "key " + (pick(0, 4) ? std::to_string(pick(1, 6)) : "space") + "\n";
                    break;
                case 1:
                case 2:
                    script += "pointer " + std::to_string(pick(0, 1280)) + " " +
                              std::to_string(pick(0, 720)) + "\ndown\n";
                    for (int k = pick(0, 3); k > 0; --k)
                        script += "pointer " + std::to_string(pick(0, 1280)) + " " +
                                  std::to_string(pick(0, 720)) + "\n";
                    script += "up\n";
                    break;
                case 3:
                    if (pick(0, 6) == 0)
                        script += "back\nframes 20\nrow " + std::to_string(row) + "\n";
                    break;
                default:
                    script += "frames " + std::to_string(pick(1, 12)) + "\n";
                    break;
            }
        }
        int frames = 0, wrong = 0, first_wrong = -1, damaged = 0;
        counting.after_each = [&] {
            ++frames;
            const raster::Damage& d = screen.renderer->damage();
            damaged += screen.renderer->drew() && !d.whole && !d.rects.empty();
            if (stale_pixels() != 0) {
                if (first_wrong < 0) first_wrong = frames;
                ++wrong;
            }
        };
        run(script);
        counting.after_each = nullptr;
        EXPECT_GT(frames, 100);
        EXPECT_EQ(wrong, 0) << "first at frame " << first_wrong << " of " << frames;
        if (GetParam() == Kind::window_surface) {
            EXPECT_GT(damaged, 5) << "frames drawn again only in part, of " << frames;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameSkip,
                         ::testing::Values(Kind::sdl_renderer, Kind::window_surface),
                         [](const auto& info) {
                             return info.param == Kind::sdl_renderer ? "SdlRenderer"
                                                                     : "WindowSurface";
                         });

}  // namespace
}  // namespace gr::test
