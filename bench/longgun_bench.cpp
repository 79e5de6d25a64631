// One frame of a long gun's gun view without drawing: the whole mainScene with the Brask pump
// shotgun (row 0) or the Ostra lever gun (row 3), worked the whole time: rounds going into the
// tube, the action opening and closing, the trigger held so that each closed action fires, with
// the smoke, cases and recoil clips that follow.
#include <benchmark/benchmark.h>

#include <memory>

#include "gun_view.h"
#include "platform/core/app.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "weapons/longgun/shotguntrigger.h"
#include "weapons/longgun/swipeLockShotgun.h"

namespace {

void BM_LongGunFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(static_cast<int>(state.range(0)));
    gr::Object* action = app->scene().find("rel_button");
    gr::Object* trigger = app->scene().find("trigger");
    gr::Object* round = app->scene().find("MetakDrag");
    if (!action || !trigger || !round) {
        state.SkipWithError("the long-gun rig is not up");
        return;
    }
    app->shared<gr::swipeLockShotgun>().locked = false;
    app->input().pointer_down({0, 0});  // the trigger's fire requests need a held button
    int n = 0, shots = 0;
    auto& fired = app->shared<gr::shotguntrigger>().Shooted;
    for (auto _ : state) {
        const bool before = fired;
        // A 40-frame cycle: a round in, the action open and shut, the trigger pulled.
        switch (++n % 40) {
            case 1:
                app->send_message(round, "DodajMetak");
                app->send_message(round, "PrstGore");
                break;
            case 10:
                app->send_message(action, "ReloadBack");
                break;
            case 20:
                app->send_message(action, "ReloadFwd");
                break;
            default:
                if (n % 40 > 24) app->send_message(trigger, "TouchHeld");
                if (n % 40 == 39) app->send_message(trigger, "TouchEnded");
                break;
        }
        if (app->shared<gr::bulletsNo>().Bullets == 0) app->shared<gr::bulletsNo>().Bullets = 3;
        app->step(1.0 / 60.0);
        shots += fired && !before;
    }
    // Shots per 40-frame cycle: 1 when every cycle fires.
    state.counters["shots_per_cycle"] = 40.0 * shots / static_cast<double>(n);
}
BENCHMARK(BM_LongGunFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
