// The pointer's cost: a move over a canvas of buttons (the UI hit test and the hover update of
// frame step 4) in a scene that also holds N objects that are not UI, and one drawn frame's UI
// list. Neither should depend on N.
#include <benchmark/benchmark.h>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace {

struct Scene {
    explicit Scene(int others) : app(config()) {
        app.scene().create("Main Camera")->add<gr::Camera>();
        for (int i = 0; i < others; ++i) app.scene().create("part")->set_local_position({0, 0, 0});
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

}  // namespace

BENCHMARK_MAIN();
