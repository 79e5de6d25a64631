// One frame of a magazine-fed gun view without drawing: the whole mainScene with the rig of
// row 1, 4, 5 or 7, loaded and charged, off safe, its trigger held so that it keeps firing
// (the pistols once a press: the press is renewed every 20 frames), the magazine swapped when
// it runs dry; and the belt-fed machine gun firing automatic, its box put in again when the
// belt runs out.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/_toolScript.h"
#include "app/_toolScript_ButtonsReflection.h"
#include "app/app_module.h"
#include "app/stored_settings.h"
#include "gun_view.h"
#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/volumes.h"
#include "rig/bulletsNo.h"
#include "weapons/magazine/clip_script.h"

namespace {

gr::_toolScript_ButtonsReflection* button(gr::App& app, int b) {
    gr::Object* o = app.scene().find("btn_gun_meny_" + std::to_string(b));
    return o ? o->get<gr::_toolScript_ButtonsReflection>() : nullptr;
}

void tap(gr::App& app, int b) {
    if (auto* btn = button(app, b)) {
        btn->OnPress();
        app.run_frames(3);
        btn->OnRelease();
        app.run_seconds(0.3);
    }
}

void BM_MagazineFrame(benchmark::State& state) {
    auto app = gr::bench::settled_gun_view(static_cast<int>(state.range(0)));
    if (!app->scene().find("rel_button") || !button(*app, 1)) {
        state.SkipWithError("the magazine rig is not up");
        return;
    }
    tap(*app, 4);
    tap(*app, 2);
    tap(*app, 3);
    gr::Object* trigger = app->scene().find("trigger");
    auto* vol = trigger->get<gr::TouchVolume>();
    const glm::vec3 w = trigger->transform_point(glm::vec3(vol->center, 0.0f));
    const glm::vec3 p = app->main_camera()->world_to_screen(w);
    const glm::vec2 at{p.x, p.y};
    app->input().pointer_down(at);
    int n = 0;
    for (auto _ : state) {
        if (++n % 20 == 0) {
            app->input().pointer_up(at);
            if (app->shared<gr::bulletsNo>().Bullets == 0) {
                state.PauseTiming();
                app->run_frames(1);
                // A magazine still in goes out first; the machine gun drops its box itself.
                if (app->shared<gr::clip_script>().clip) tap(*app, 4);
                tap(*app, 4);
                tap(*app, 2);
                state.ResumeTiming();
            }
            app->input().pointer_down(at);
        }
        app->step(1.0 / 60.0);
    }
}
// Rows 1, 4, 5 and 7, and the belt-fed machine gun (13) at its full rate of fire.
BENCHMARK(BM_MagazineFrame)->Arg(1)->Arg(4)->Arg(5)->Arg(7)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
