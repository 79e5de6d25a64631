// One frame of the muzzle-loader gun view without drawing: the whole mainScene with a
// muzzle-loader rig, its parts updating, routines resuming, clips and controllers evaluating.
// Timed while the weapon keeps turning upright and back, and while it is loaded and fired
// over and over (the smoke particles of each shot in the air).
#include <benchmark/benchmark.h>

#include <memory>

#include "gun_view.h"
#include "platform/core/app.h"
#include "platform/core/input.h"
#include "weapons/muzzleloader/DragBall.h"
#include "weapons/muzzleloader/DragBarut.h"
#include "weapons/muzzleloader/DragCap.h"
#include "weapons/muzzleloader/orozFlint.h"
#include "weapons/muzzleloader/setTrigger.h"
#include "weapons/muzzleloader/sipkaFlint.h"
#include "weapons/muzzleloader/triggerFlint.h"

namespace {

// Arg 0: the row; arg 1: 0 turning, 1 firing.
void BM_MuzzleLoaderFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(static_cast<int>(state.range(0)));
    gr::Object* body = app->scene().find("Telo");
    gr::Object* trig = app->scene().find("trigger");
    if (!body || !trig) {
        state.SkipWithError("the muzzle-loader rig is not up");
        return;
    }
    const bool firing = state.range(1) == 1;
    int n = 0;
    int shots = 0;
    bool was_running = false;
    for (auto _ : state) {
        ++n;
        if (firing && n % 60 == 1) {
            app->send_message(trig, "TouchHeld");
            app->input().pointer_up({1000, 450});
            app->send_message(trig, "TouchEnded");
        }
        if (n % 60 == 0) {
            if (!firing) {
                app->send_message(body, "ReloadBack");
            } else {
                // A complete charge, cocked and set, then a pull through the input.
                app->shared<gr::DragBarut>().powdered = true;
                app->shared<gr::DragBall>().zrnoIn = true;
                app->shared<gr::sipkaFlint>().rodRammed = true;
                app->shared<gr::DragCap>().capOn = true;
                app->shared<gr::orozFlint>().cocked = true;
                app->shared<gr::setTrigger>().isSet = true;
                app->input().pointer_down({1000, 450});  // the pull is made next frame
            }
        }
        app->step(1.0 / 60.0);
        const bool running = app->shared<gr::triggerFlint>().animRun;
        shots += running && !was_running;
        was_running = running;
    }
    // Shown so that a firing run that stopped firing does not pass for a fast one.
    state.counters["shots"] = static_cast<double>(shots);
}
BENCHMARK(BM_MuzzleLoaderFrame)
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
