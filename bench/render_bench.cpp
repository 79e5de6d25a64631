// Offscreen drawing cost at 1280x720: a busy frame (400 sprites, 40 widgets, 200 particles), the
// same frame mirrored, each by SDL's software renderer and by the CPU rasterizer on 1, 2, 4 and
// the default number of threads, and the time from a new App plus offscreen renderer to its first
// drawn frame (picture decoding and font loading included). BM_MachineGunFiringFrame is a frame
// of the machine gun firing without a pause, drawn as the window's rasterizer draws it (only
// what changed), with the share of the frame's time spent drawing and of the window drawn again.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_init.h"
#include "gun_view.h"
#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_renderer.h"

namespace {

namespace fs = std::filesystem;

// Pictures for the scene, written once per run into a folder of this process.
class Pictures {
  public:
    // The process id in the folder name keeps two runs at the same time from sharing, and
    // deleting, each other's pictures.
    Pictures()
        : root_(fs::temp_directory_path() / ("gr_render_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
        // Eight sizes, from 64x48 for picture 0 to 176x104 for picture 7.
        for (int i = 0; i < 8; ++i) write(i, 64 + 16 * i, 48 + 8 * i);
    }
    ~Pictures() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

  private:
    void write(int n, int w, int h) {
        // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which the p[0]
        // to p[3] writes below rely on.
        gr::sdl::Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
                // Distance from the centre in units of the picture's own width and height, so the
                // cut-off at 0.5 gives an ellipse that touches all four edges. The corner at 0,0
                // has r of about 0.71 and becomes transparent.
                const float r = std::hypot(fx - 0.5f, fy - 0.5f);
                p[0] = static_cast<uint8_t>(80 + 170 * fx);
                // The picture number sets the green level, 60 for picture 0 up to 235 for picture
                // 7, which still fits a byte.
                p[1] = static_cast<uint8_t>(60 + 25 * n);
                p[2] = static_cast<uint8_t>(200 - 150 * fy);
                p[3] = r < 0.5f ? 255 : 0;  // round pictures with transparent corners
            }
        IMG_SavePNG(s.get(), (root_ / ("pic" + std::to_string(n) + ".png")).string().c_str());
    }
    fs::path root_;
};

// The first call writes the files; the static's destructor removes them at normal program exit.
const Pictures& pictures() {
    // Read-only once made; one folder for the whole run of the program.
    static const Pictures p;
    return p;
}

std::unique_ptr<gr::App> make_app() {
    gr::AppConfig c;
    c.width = 1280;
    c.height = 720;
    c.record_events = false;
    // Calling pictures() here makes sure the files exist before the app can look up a sprite.
    c.asset_roots = {pictures().root()};
    return std::make_unique<gr::App>(std::move(c));
}

void build_scene(gr::App& app) {
    gr::Object* cam = app.scene().create("Main Camera");
    cam->set_local_position({0, 0, -10});
    auto* c = cam->add<gr::Camera>();
    c->background = {0.12f, 0.13f, 0.16f, 1};
    gr::Random& rnd = app.random();
    for (int i = 0; i < 400; ++i) {
        gr::Object* o = app.scene().create("s" + std::to_string(i));
        o->set_local_position(
            {rnd.range(-8.5f, 8.5f), rnd.range(-4.5f, 4.5f), rnd.range(0.0f, 5.0f)});
        // A quarter of them turned, as parts of a weapon are.
        if (i % 4 == 0) o->set_local_euler({0, 0, rnd.range(0.0f, 360.0f)});
        auto* s = o->add<gr::SpriteRenderer>();
        s->sprite = app.assets().sprite("pic" + std::to_string(i % 8));
        // Every fifth sprite, 80 of the 400, is translucent, so the frame has both blended and
        // opaque tints.
        s->color = {1, 1, 1, i % 5 == 0 ? 0.6f : 1.0f};
        // Orders cycle through 0 to 2 while pictures cycle through 8, so each order holds sprites
        // of all eight pictures.
        s->order = i % 3;
    }
    for (int k = 0; k < 2; ++k) {
        gr::Object* o = app.scene().create("sparks" + std::to_string(k));
        o->set_local_position({k ? 4.0f : -4.0f, -1, -1});
        auto* ps = o->add<gr::ParticleSystem>();
        ps->max_particles = 100;
        // With no steady emission, the single emit(100) below fills the system to its maximum.
        // Zero speed and a lifetime of 1000 keep those particles in place, so the two systems hold
        // a steady 200.
        ps->emission_rate = 0;
        ps->start_lifetime = {1000, 1000};
        ps->start_speed = {0, 0};
        ps->shape_radius = 2.5f;
        ps->start_size = {0.15f, 0.4f};
        ps->start_color = ps->end_color = {1.0f, 0.8f, 0.3f, 0.8f};
        ps->emit(100);
    }
    gr::Object* canvas = app.scene().create("Canvas");
    canvas->add<gr::Canvas>();
    for (int i = 0; i < 40; ++i) {
        gr::Object* w = app.scene().create("w" + std::to_string(i), canvas);
        auto* rt = w->add<gr::RectTransform>();
        // Anchor and pivot both sit at the top left corner, so the offsets below run right for
        // positive x and down for negative y.
        rt->anchor_min = rt->anchor_max = {0, 1};
        rt->pivot = {0, 1};
        // Five columns 160 apart and eight rows 55 apart leave gaps of 10 between the 150x45
        // widgets. Widget 39 is in column 4, row 7, at 650, -395.
        rt->anchored_position = {10.0f + 160.0f * (i % 5), -10.0f - 55.0f * (i / 5)};
        rt->size_delta = {150, 45};
        if (i % 2 == 0) {
            auto* img = w->add<gr::UIImage>();
            img->sprite = app.assets().sprite("pic" + std::to_string(i % 8));
            img->color = {1, 1, 1, 0.9f};
        } else {
            auto* t = w->add<gr::UIText>();
            t->text = "Button " + std::to_string(i);
            t->font_size = 20;
            // Only odd i get here, so i % 4 is 1 or 3 and half of the 20 labels are bold.
            t->bold = i % 4 == 1;
        }
    }
}

// Arguments: mirrored, then the rasterizer's threads (-1: SDL's software renderer, 0: default).
void BM_BusyFrame(benchmark::State& state) {
    auto app = make_app();
    gr::RenderOptions options;
    const auto threads = state.range(1);
    options.cpu_raster = threads >= 0;
    // The -1 that selects SDL's renderer is clamped to 0 here; cpu_raster is already false in that
    // case.
    options.raster_threads = static_cast<int>(std::max<int64_t>(threads, 0));
    auto r = gr::SdlRenderer::offscreen(1280, 720, nullptr, options);
    build_scene(*app);
    if (auto* cam = app->main_camera()) cam->mirror = state.range(0) != 0;
    // An untimed first draw takes the first-use work out of the loop and gives save_png a finished
    // frame. The app is never stepped here, so the timed draws repeat the same scene.
    r->draw(*app);
    // The thread count is not in the name, so CPU runs with the same mirroring overwrite one file:
    // mirrored with 2 or 4 threads both give bench_scene_mirrored_cpu.png.
    const std::string name = std::string("bench_scene") + (state.range(0) ? "_mirrored" : "") +
                             (threads < 0 ? "_sdl" : "_cpu") + ".png";
    const fs::path shot = fs::path(GR_BINARY_DIR) / "render_shots" / name;
    fs::create_directories(shot.parent_path());
    r->save_png(shot);
    for (auto _ : state) r->draw(*app);
    const auto& s = r->stats();
    state.counters["sprites"] = s.sprites;
    state.counters["particles"] = s.particles;
    state.counters["ui"] = s.ui_images + s.texts;
    state.counters["geometry_calls"] = s.geometry_calls;
    state.counters["raster_quads"] = s.raster_quads;
}
BENCHMARK(BM_BusyFrame)
    ->ArgNames({"mirrored", "threads"})
    ->ArgsProduct({{0, 1}, {-1, 1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_FirstFrame(benchmark::State& state) {
    // Writes the PNG files before the loop, so that the first iteration is not charged for making
    // them.
    pictures();
    for (auto _ : state) {
        // App and renderer are new in each iteration, so nothing they hold carries over from the
        // last one; destroying them is timed too.
        auto app = make_app();
        auto r = gr::SdlRenderer::offscreen(1280, 720);
        // Must come before step, which draws through the renderer set here.
        app->set_renderer(r.get());
        build_scene(*app);
        app->step(1.0 / 60.0);
        benchmark::DoNotOptimize(r->pixel(0, 0));
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The machine gun (row 13) loaded by its tool buttons and its trigger held with unlimited
// ammunition; each iteration one frame of 1/60 s, drawn at 1280x720 with damage tracking on the
// rasterizer's default threads (a frame that changes little is drawn on this thread alone).
void BM_MachineGunFiringFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(13);
    gr::RenderOptions options;
    options.track_damage = true;
    auto r = gr::SdlRenderer::offscreen(1280, 720, nullptr, options);
    app->set_renderer(r.get());
    gr::bench::load_with_tools(*app);
    app->shared<gr::main_init>()._unlimitAmmo = true;
    const auto at = gr::bench::part_on_screen(*app, "trigger");
    if (!at) {
        state.SkipWithError("no trigger to hold");
        return;
    }
    app->input().pointer_down(*at);
    app->run_seconds(1.0);
    double drawing = 0, frame = 0, draw_from = 0;
    long long repainted = 0, frames = 0;
    app->add_pre_draw_hook([&] { draw_from = thread_cpu_seconds(); });
    for (auto _ : state) {
        const double t0 = thread_cpu_seconds();
        app->step(1.0 / 60.0);
        const double t1 = thread_cpu_seconds();
        frame += t1 - t0;
        drawing += t1 - draw_from;
        repainted += r->stats().repainted;
        ++frames;
    }
    app->set_renderer(nullptr);
    state.counters["draw_share"] = frame > 0 ? drawing / frame : 0;
    state.counters["repainted_share"] =
        frames ? static_cast<double>(repainted) / (1280.0 * 720.0 * static_cast<double>(frames))
               : 0;
}
BENCHMARK(BM_MachineGunFiringFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
