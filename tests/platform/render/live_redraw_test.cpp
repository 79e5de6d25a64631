// A window's renderer leaves the screen as it is while a frame would draw the same quads. A live
// picture (a camera's, a downloaded banner) changes its pixels under the same texture, so the
// quads alone cannot tell; these check that a new picture is drawn while all else stands still,
// for both kinds of window renderer: an SDL_Renderer's, and the CPU rasterizer's that copies its
// frames to the window's own surface (SDL's dummy video driver gives a window such a surface).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/live_image.h"
#include "platform/core/ui.h"
#include "render_fixture.h"

namespace gr::test {
namespace {

std::vector<uint8_t> solid(int w, int h, Rgba c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return px;
}

enum class Screen { sdl_renderer, window_surface };

class LiveRedraw : public RenderTest, public ::testing::WithParamInterface<Screen> {
  protected:
    sdl::Surface surface{SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888)};
    sdl::Window window;
    std::unique_ptr<SdlRenderer> screen;
    std::shared_ptr<LiveImage> camera = std::make_shared<LiveImage>();
    std::shared_ptr<LiveImage> banner = std::make_shared<LiveImage>();
    UIImage* banner_image = nullptr;

    void SetUp() override {
        RenderTest::SetUp();
        if (GetParam() == Screen::window_surface) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            window.reset(SDL_CreateWindow("live", 0, 0, 800, 480, SDL_WINDOW_HIDDEN));
            ASSERT_TRUE(window) << SDL_GetError();
            std::string err;
            screen = SdlRenderer::for_window_surface(window.get(), &err);
            ASSERT_TRUE(screen) << err;
            ASSERT_TRUE(screen->draws_window_surface());
        } else {
            RenderOptions o;
            o.software_blits = false;
            screen =
                SdlRenderer::adopt(sdl::Renderer(SDL_CreateSoftwareRenderer(surface.get())), o);
        }
        ASSERT_TRUE(screen);
        app->set_renderer(screen.get());
        cam->size = 2.4f;
        // The camera backdrop: a plane on the left half of the world, showing part of its
        // picture as the camera plane does.
        std::vector<uint8_t> px = solid(64, 32, kRed);
        camera->assign(64, 32, px.data());
        Object* plane = app->scene().create("CameraPlane");
        plane->set_local_position({-2, 0, 0});
        auto* s = plane->add<SpriteRenderer>();
        s->sprite = live_sprite(camera, "camera", 16.0f);
        s->size = {3, 3};
        s->texture_scale = {0.5f, 1.0f};
        s->texture_offset = {0.25f, 0.0f};
        // The banner: a canvas image on the right, empty until its picture arrives.
        Object* cv = app->scene().create("Canvas");
        cv->add<Canvas>();
        Object* b = app->scene().create("Banner", cv);
        auto* rt = b->add<RectTransform>();
        rt->anchor_min = rt->anchor_max = {1, 0.5f};
        rt->pivot = {1, 0.5f};
        rt->size_delta = {200, 100};
        banner_image = b->add<UIImage>();
        banner_image->color = {0, 0, 0, 0};
    }
    void TearDown() override {
        app->set_renderer(nullptr);
        screen.reset();
        if (window) {
            window.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        RenderTest::TearDown();
    }
    // Frames stepped and presented; how many of them the screen drew.
    int frames(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            frame();
            drawn += screen->drew() ? 1 : 0;
            screen->present();
        }
        return drawn;
    }
    // What the screen shows: the renderer's surface, or the window's.
    Rgba at(int x, int y) const {
        const SDL_Surface* shown = window ? SDL_GetWindowSurface(window.get()) : surface.get();
        const auto* p = reinterpret_cast<const uint32_t*>(
                            static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch) +
                        x;
        return {static_cast<uint8_t>(*p >> 16), static_cast<uint8_t>(*p >> 8),
                static_cast<uint8_t>(*p), 255};
    }
};

TEST_P(LiveRedraw, ANewCameraFrameOrBannerIsDrawnOnAnOtherwiseIdleScreen) {
    ASSERT_EQ(frames(1), 1);
    ASSERT_EQ(frames(10), 0) << "nothing moves: nothing is drawn";
    const int cx = 400 - 200, cy = 240;  // inside the camera plane
    const int bx = 700, by = 240;        // inside the banner
    EXPECT_TRUE(near(at(cx, cy), kRed)) << at(cx, cy);

    // A camera frame of the same size goes into the same texture.
    std::vector<uint8_t> px = solid(64, 32, kGreen);
    camera->swap_in(64, 32, px);
    EXPECT_EQ(frames(1), 1) << "a new camera frame";
    EXPECT_TRUE(near(at(cx, cy), kGreen)) << at(cx, cy);
    EXPECT_EQ(frames(10), 0);

    // The banner's picture arrives: the image shows it.
    px = solid(40, 20, kBlue);
    banner->assign(40, 20, px.data());
    banner_image->sprite = live_sprite(banner, "banner");
    banner_image->color = {1, 1, 1, 1};
    EXPECT_EQ(frames(1), 1) << "the banner shown";
    EXPECT_TRUE(near(at(bx, by), kBlue)) << at(bx, by);
    EXPECT_EQ(frames(10), 0);

    // The next banner is downloaded into the same image.
    px = solid(40, 20, kWhite);
    banner->assign(40, 20, px.data());
    EXPECT_EQ(frames(1), 1) << "a new banner in the same image";
    EXPECT_TRUE(near(at(bx, by), kWhite)) << at(bx, by);

    // A banner replaced by a new image of the same size and version, while the old one is
    // dropped: its texture may come back at the same address, and must still be drawn.
    ASSERT_EQ(frames(3), 0);
    auto next = std::make_shared<LiveImage>();
    for (uint64_t v = 0; v < banner->version(); ++v) {
        px = solid(40, 20, kRed);
        next->assign(40, 20, px.data());
    }
    banner_image->sprite = live_sprite(next, "banner");
    banner = next;
    EXPECT_EQ(frames(1), 1) << "the replacing banner";
    EXPECT_TRUE(near(at(bx, by), kRed)) << at(bx, by);
    EXPECT_EQ(frames(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, LiveRedraw,
                         ::testing::Values(Screen::sdl_renderer, Screen::window_surface),
                         [](const auto& info) {
                             return info.param == Screen::sdl_renderer ? "SdlRenderer"
                                                                       : "WindowSurface";
                         });

}  // namespace
}  // namespace gr::test
