#pragma once
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"
#include "platform/render/sdl_renderer.h"

namespace gr {
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace gr

namespace gr::test {

namespace fs = std::filesystem;

// Writes a w x h PNG whose pixel (x, y) (row 0 at the top) is `fn(x, y)`.
inline void write_png(const fs::path& file, int w, int h, const std::function<Rgba(int, int)>& fn) {
    fs::create_directories(file.parent_path());
    sdl::Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s) << SDL_GetError();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = fn(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0) << IMG_GetError();
}

inline void write_solid_png(const fs::path& file, int w, int h, Rgba c) {
    write_png(file, w, h, [c](int, int) { return c; });
}

inline bool near(Rgba a, Rgba b, int tol = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

// A temporary asset folder with pictures written by the test, an App that reads it, a main
// camera at the origin with a black background and an offscreen renderer of the App's size.
class RenderTest : public ::testing::Test {
  protected:
    // Pictures are written before the App scans its asset folder.
    virtual void make_pictures() {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("gr_render_" + std::to_string(::getpid()) + "_" +
                                            info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        make_pictures();
        open(800, 480);
    }
    void TearDown() override {
        renderer.reset();
        app.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A fresh App and renderer of that size (scene objects do not carry over).
    void open(int w, int h, RenderOptions options = {}) {
        renderer.reset();
        app.reset();
        AppConfig c;
        c.width = w;
        c.height = h;
        c.asset_roots = {root};
        app = std::make_unique<App>(std::move(c));
        std::string err;
        renderer = SdlRenderer::offscreen(w, h, &err, std::move(options));
        ASSERT_TRUE(renderer) << err;
        app->set_renderer(renderer.get());
        Object* cam_obj = app->scene().create("Main Camera");
        cam_obj->set_local_position({0, 0, -10});
        cam = cam_obj->add<Camera>();
        cam->background = {0, 0, 0, 1};
    }

    SpriteRenderer* sprite(const std::string& name, const std::string& picture, glm::vec3 pos,
                           glm::vec2 size = {0, 0}) {
        Object* o = app->scene().create(name);
        o->set_local_position(pos);
        auto* s = o->add<SpriteRenderer>();
        s->sprite = app->assets().sprite(picture);
        s->size = size;
        return s;
    }

    void frame() { app->step(1.0 / 60.0); }

    // Keeps the last frame in the build folder for a person to look at.
    void save_shot(const std::string& name) {
        const fs::path file = fs::path(GR_BINARY_DIR) / "render_shots" / (name + ".png");
        fs::create_directories(file.parent_path());
        std::string err;
        EXPECT_TRUE(renderer->save_png(file, &err)) << err;
    }

    // The output pixel that shows a world point.
    Rgba at_world(glm::vec3 w) {
        const glm::vec3 s = cam->world_to_screen(w);
        return renderer->pixel(static_cast<int>(s.x),
                               app->screen_height() - 1 - static_cast<int>(s.y));
    }

    fs::path root;
    std::unique_ptr<App> app;
    std::unique_ptr<SdlRenderer> renderer;
    Camera* cam = nullptr;
};

}  // namespace gr::test
