// Start-up, piece by piece and headless: making the App (the asset index), opening the intro
// card with the stored settings, drawing its first frame (every picture decoded), and opening a
// row's gun view from nothing. bench/startup.sh times the real window against the floor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/game_app.h"
#include "gun_view.h"
#include "platform/core/app.h"
#include "platform/render/sdl_renderer.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<gr::App> make_app(const fs::path& data) {
    gr::GameSetup setup;
    setup.config.data_dir = data;
    setup.config.record_events = false;
    return gr::make_game_app(std::move(setup));
}

fs::path data_dir() {
    const fs::path d = fs::temp_directory_path() / "gr-startup-bench";
    fs::create_directories(d);
    return d;
}

void BM_MakeApp(benchmark::State& state) {
    const fs::path d = data_dir();
    for (auto _ : state) benchmark::DoNotOptimize(make_app(d));
}
BENCHMARK(BM_MakeApp)->Unit(benchmark::kMillisecond);

void BM_OpenIntro(benchmark::State& state) {
    const fs::path d = data_dir();
    for (auto _ : state) {
        auto app = make_app(d);
        app->open_scene("intro");
        app->step(1.0 / 60.0);
    }
}
BENCHMARK(BM_OpenIntro)->Unit(benchmark::kMillisecond);

void BM_IntroFirstDraw(benchmark::State& state) {
    const fs::path d = data_dir();
    for (auto _ : state) {
        state.PauseTiming();
        auto app = make_app(d);
        app->open_scene("intro");
        app->step(1.0 / 60.0);
        auto r = gr::SdlRenderer::offscreen(1280, 720);
        state.ResumeTiming();
        r->draw(*app);
    }
}
BENCHMARK(BM_IntroFirstDraw)->Unit(benchmark::kMillisecond);

// Process start to a gun view in a headless run is about this plus the program's loading.
void BM_OpenGunView(benchmark::State& state) {
    const fs::path d = data_dir();
    for (auto _ : state) {
        auto app = make_app(d);
        gr::bench::open_row(*app, static_cast<int>(state.range(0)));
        app->step(1.0 / 60.0);
    }
}
BENCHMARK(BM_OpenGunView)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
