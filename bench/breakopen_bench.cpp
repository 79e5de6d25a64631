// One frame of a break-open gun view without drawing: the whole mainScene with the flare pistol
// or the pocket pistol rig. Timed idle, and with each pistol firing (a barrel every half second,
// a flare every second: shot sequence, muzzle effect, smoke, recoil and counter measured).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gun_view.h"
#include "host/host.h"
#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/bulletsNo.h"
#include "weapons/breakopen/DragDerr.h"
#include "weapons/breakopen/lockDerr.h"
#include "weapons/breakopen/orozDerr.h"
#include "weapons/breakopen/triggerDerr.h"
#include "weapons/breakopen/triggerS.h"
#include "weapons/longgun/DragObject.h"
#include "weapons/magazine/orozS.h"

namespace {

void BM_BreakOpenIdleFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(static_cast<int>(state.range(0)));
    if (!app->scene().find("Cev") || !app->scene().find("trigger")) {
        state.SkipWithError("the break-open rig is not up");
        return;
    }
    for (auto _ : state) app->step(1.0 / 60.0);
}
BENCHMARK(BM_BreakOpenIdleFrame)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_PocketPistolFiringFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(11);
    gr::Object* trigger = app->scene().find("trigger");
    if (!trigger) {
        state.SkipWithError("the pocket pistol rig is not up");
        return;
    }
    app->shared<gr::lockDerr>().locked = false;
    app->shared<gr::lockDerr>().auto_ = true;
    app->input().pointer_down({5.0f, 5.0f});
    int n = 0;
    for (auto _ : state) {
        if (++n % 30 == 0) {
            // A fresh cartridge in chamber 1, the hammer cocked, a new press of the trigger.
            auto& d = app->shared<gr::DragDerr>();
            auto& t = app->shared<gr::triggerDerr>();
            d.poz1free = false;
            t.metak1Puknut = t.metak2Puknut = t.fired = false;
            app->shared<gr::bulletsNo>().Bullets = 1;
            app->shared<gr::orozDerr>().cocked = true;
            app->send_message(trigger, "TouchEnded");
            app->send_message(trigger, "TouchHeld");
        }
        app->step(1.0 / 60.0);
    }
    // The shots made in the last run, so a rig that stopped firing shows.
    state.counters["shots"] = app->shared<gr::triggerDerr>().P;
}
BENCHMARK(BM_PocketPistolFiringFrame)->Unit(benchmark::kMicrosecond);

// The flare pistol firing a flare every second: the recoil clip, the burning star and its smoke
// in the frames measured.
void BM_FlarePistolFiringFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(2);
    gr::Object* trigger = app->scene().find("trigger");
    if (!trigger) {
        state.SkipWithError("the flare pistol rig is not up");
        return;
    }
    app->input().pointer_down({5.0f, 5.0f});
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) {
            // A flare in the closed chamber, the hammer cocked, a new press of the trigger.
            app->shared<gr::DragObject>().grIn = true;
            app->shared<gr::triggerS>().fired = false;
            app->shared<gr::orozS>().cocked = true;
            app->send_message(trigger, "TouchEnded");
            app->send_message(trigger, "TouchHeld");
        }
        app->step(1.0 / 60.0);
    }
    state.counters["shots"] = app->shared<gr::triggerS>().P;
}
BENCHMARK(BM_FlarePistolFiringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
