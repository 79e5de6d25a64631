// One frame of the revolver gun view without drawing: the whole mainScene with a revolver rig,
// its parts updating, routines resuming, clips and controllers evaluating. A loaded, cocked and
// a just-fired revolver are timed, each with its cylinder turning.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "gun_view.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/prefabs.h"
#include "weapons/revolver/guncontrol.h"

namespace {

void BM_RevolverFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(static_cast<int>(state.range(0)));
    if (!app->scene().find("skripta") || !app->scene().find("barel3d")) {
        state.SkipWithError("the revolver rig is not up");
        return;
    }
    auto& g = app->shared<gr::guncontrol>();
    for (int k = 1; k <= 6; ++k) g.state(k) = k % 2 ? 1 : 2;
    int n = 0;
    for (auto _ : state) {
        // Keep the cylinder turning so that the slerps and the view have work every frame.
        if (++n % 30 == 0) g.metakid = g.metakid <= 60 ? 360 : g.metakid - 60;
        app->step(1.0 / 60.0);
    }
}
BENCHMARK(BM_RevolverFrame)->Arg(8)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
