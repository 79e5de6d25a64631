// The pointer's cost: a move over a canvas of buttons (the UI hit test and the hover update of
// frame step 4) in a scene that also holds N touchable parts (each with a touch volume, under a
// holder as rig parts are), one drawn frame's UI list, and the pick of the part under the
// pointer. None should depend on N.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/core/volumes.h"

namespace {

// N parts of one world unit on a square grid with 1.5 units' pitch from the origin outwards:
// the parts near the origin, where the pointer goes, are the same whatever N is.
void add_parts(gr::App& app, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        gr::Object* holder = app.scene().create("holder");
        holder->set_local_position(
            {static_cast<float>(i % side) * 1.5f, static_cast<float>(i / side) * 1.5f, 0.0f});
        gr::Object* part = app.scene().create("part", holder);
        part->set_local_rotation(gr::quat_from_euler({0.0f, 0.0f, 10.0f}));
        part->add<gr::TouchVolume>()->size = {1.0f, 1.0f};
    }
}

struct Scene {
    explicit Scene(int others) : app(config()) {
        app.scene().create("Main Camera")->add<gr::Camera>();
        add_parts(app, others);
        gr::Object* canvas = app.scene().create("Canvas");
        canvas->add<gr::Canvas>();
        canvas->add<gr::RectTransform>();
        // A tool bar: twelve buttons with a picture and a label each.
        for (int b = 0; b < 12; ++b) {
            gr::Object* o = app.scene().create("Button", canvas);
            auto* rt = o->add<gr::RectTransform>();
            rt->anchored_position = {-330.0f + 60.0f * static_cast<float>(b), -200.0f};
            rt->size_delta = {50.0f, 50.0f};
            o->add<gr::UIImage>();
            o->add<gr::UIButton>();
            gr::Object* label = app.scene().create("Label", o);
            label->add<gr::RectTransform>();
            label->add<gr::UIText>()->text = "tool";
        }
        app.step(1.0 / 60.0);
    }
    static gr::AppConfig config() {
        gr::AppConfig cfg;
        cfg.record_events = false;
        return cfg;
    }
    gr::App app;
};

void BM_UiHit(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        benchmark::DoNotOptimize(gr::ui_hit(s.app, {x, 60.0f}));
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UiHit)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveFrame(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        s.app.input().pointer_move({x, 60.0f});
        s.app.input().process();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PointerMoveFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(gr::ui_draw_list(s.app).size());
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_UiDrawList)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The part under the pointer among N touchable parts, the pointer moving over a 6 by 6 world
// unit square at the origin (parts and the gaps between them). Parts that move invalidate
// only their own place in the pick's grid, so one of them moves each pick as well.
void BM_PartPick(benchmark::State& state) {
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    auto* cam = app.scene().create("Main Camera")->add<gr::Camera>();
    add_parts(app, static_cast<int>(state.range(0)));
    gr::Object* mover = app.scene().find_all("part").front();
    app.step(1.0 / 60.0);
    int i = 0, hits = 0;
    for (auto _ : state) {
        ++i;
        mover->set_local_position({0.01f * static_cast<float>(i % 10), 0.0f, 0.0f});
        const glm::vec3 w(static_cast<float>(i % 60) * 0.1f, static_cast<float>(i % 37) * 0.16f,
                          0.0f);
        const glm::vec3 screen = cam->world_to_screen(w);
        gr::TouchVolume* v = app.volumes().pick(*cam, {screen.x, screen.y});
        hits += v != nullptr;
        benchmark::DoNotOptimize(v);
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i ? i : 1);
}
BENCHMARK(BM_PartPick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
