// A window's renderer draws and presents a frame only when it differs from the one on screen.
// These drive a gun view through such a renderer (over a surface, no display needed), count the
// frames it drew, and compare what it holds with a frame drawn afresh: a frame left out must
// have looked exactly like the one before it.
#include <gtest/gtest.h>

#include <cstring>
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
struct Screen {
    sdl::Surface surface;
    std::unique_ptr<SdlRenderer> renderer;
    Screen(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SdlRenderer::adopt(sdl::Renderer(SDL_CreateSoftwareRenderer(surface.get())),
                                      plain())) {}
};

// Counts the frames the screen drew.
struct Counting : RenderBackend {
    SdlRenderer* r = nullptr;
    int frames = 0, drawn = 0;
    void draw(App& app) override {
        r->draw(app);
        ++frames;
        drawn += r->drew() ? 1 : 0;
    }
};

class FrameSkip : public ::testing::Test {
  protected:
    Shell s;
    Screen screen{1280, 720}, fresh{1280, 720};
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
        const auto* a = static_cast<const uint32_t*>(screen.surface->pixels);
        const auto* b = static_cast<const uint32_t*>(fresh.surface->pixels);
        int n = 0;
        for (int i = 0; i < 1280 * 720; ++i) n += a[i] != b[i];
        return n;
    }
};

TEST_F(FrameSkip, AnIdleGunViewIsDrawnOnceAndThenLeftOnScreen) {
    for (int row : {4, 9, 12}) {
        SCOPED_TRACE("row " + std::to_string(row));
        run("row " + std::to_string(row) + "\ntips off\nwait 5\n");
        const auto [frames, drawn] = run("frames 60\n");
        EXPECT_EQ(frames, 60);
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(stale_pixels(), 0);
    }
}

TEST_F(FrameSkip, EverythingThatChangesOnScreenIsDrawn) {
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

TEST_F(FrameSkip, AWindowThatMayHaveLostItsPictureOrFlashesIsDrawn) {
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

}  // namespace
}  // namespace gr::test
