// Trigger volumes: one frame's enter and leave search (frame step 3) over N volumes laid out on
// a grid, one in ten of them moving (each moving volume slides back and forth over its
// neighbours, so that pairs keep entering and leaving). The cost should grow about linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/volumes.h"

namespace {

void BM_VolumesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    gr::AppConfig cfg;
    cfg.record_events = false;
    gr::App app(std::move(cfg));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<gr::Object*> movers;
    for (int i = 0; i < n; ++i) {
        // A part with a parent, as rig parts have: the world matrix is a product.
        gr::Object* holder = app.scene().create("holder");
        holder->set_local_position(
            {static_cast<float>(i % side) * 1.5f, static_cast<float>(i / side) * 1.5f, 0.0f});
        gr::Object* part = app.scene().create("part", holder);
        auto* v = part->add<gr::TouchVolume>();
        v->size = {1.0f, 1.0f};
        if (i % 10 == 0) {
            v->moving = true;
            movers.push_back(part);
        }
    }
    int frame = 0;
    for (auto _ : state) {
        const float x = 0.9f * std::sin(static_cast<float>(frame++) * 0.2f);
        for (gr::Object* m : movers) m->set_local_position({x, 0.0f, 0.0f});
        app.volumes().notify();
    }
    state.counters["volumes"] = n;
    state.SetComplexityN(n);
}
BENCHMARK(BM_VolumesFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
